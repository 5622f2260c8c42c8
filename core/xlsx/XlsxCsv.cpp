/*
 * Builds CSV text from a table: one header line, then one line per row, each ended by CRLF.
 * Headers and text cells pass through one field writer, which decides on quoting and on the
 * formula guard, while numbers and booleans are written bare. The byte variant encodes the same
 * text as UTF-8, with a byte-order mark in front if asked.
 */
#include "core/xlsx/XlsxWriter.h"

namespace dexaro {

namespace {

// A cell a spreadsheet would read as a formula (or a command, in some) if
// the CSV were opened there.
bool looksLikeFormula(QStringView text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
           first == u'\r';
}

void appendField(QString &out, QStringView text, bool guard)
{
    // A guarded field is always quoted, and the apostrophe goes inside the quotes: =1+2 becomes
    // "'=1+2". Leading or trailing white space also forces quotes.
    const bool neutralise = guard && looksLikeFormula(text);
    const bool quote = neutralise || text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
                       text.contains(u'\r') ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote) {
        out += text;
        return;
    }
    out += u'"';
    if (neutralise)
        out += u'\'';
    for (const QChar c : text) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}

} // namespace

QString XlsxWriter::csv(const XlsxTable &table, CsvFormulas formulas)
{
    const bool guard = formulas == CsvFormulas::neutralise;
    QString out;
    for (qsizetype c = 0; c < table.headers.size(); ++c) {
        if (c > 0)
            out += u',';
        appendField(out, table.headers[c], guard);
    }
    out += QLatin1String("\r\n");
    for (const XlsxRow &row : table.rows) {
        // Cells are sparse: a field's place is the number of commas before it.
        qsizetype commas = 0;
        // Entries must come in ascending column order, since commas are only ever added. With five
        // headers and entries in columns 0 and 3, the line is a,,,b, with the last comma from the
        // padding below.
        for (const XlsxEntry &entry : row) {
            for (; commas < entry.column; ++commas)
                out += u',';
            if (const auto *text = std::get_if<XlsxText>(&entry.cell))
                appendField(out, text->text, guard);
            else if (const auto *number = std::get_if<XlsxNumber>(&entry.cell))
                out += number->text; // as written in the JSON; never a formula
            else if (const bool *flag = std::get_if<bool>(&entry.cell))
                out += *flag ? QLatin1String("true") : QLatin1String("false");
        }
        // The size is signed, so a table without headers gives -1 here and adds nothing.
        for (; commas < table.headers.size() - 1; ++commas)
            out += u',';
        out += QLatin1String("\r\n");
    }
    return out;
}

QByteArray XlsxWriter::csvBytes(const XlsxTable &table, CsvFormulas formulas, bool byteOrderMark)
{
    QByteArray bytes = byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += csv(table, formulas).toUtf8();
    return bytes;
}

} // namespace dexaro
