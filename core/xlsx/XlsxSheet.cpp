/*
 * Builds the worksheet XML for a table and packs it with four fixed parts into a complete .xlsx
 * archive. The xlsx() overload that takes text parses it and hands the document to the other
 * overload, which runs table(), sheet() and zip() in that order. sheet() takes its cell references
 * from columnName() and passes text through xmlEscape(). Errors travel as exceptions through
 * xlsx() to its caller, so no partial file is returned.
 */
#include "core/errors/ToolException.h"
#include "core/json/JsonTools.h"
#include "core/xlsx/XlsxWriter.h"

namespace dexaro {

// Works from the last letter to the first in base 26 without a zero digit, hence the n - 1 in both
// the remainder and the division. Index 28 gives n = 29: 28 % 26 = 2 is C, then n = 28 / 26 = 1
// gives A in front, so AC. A negative index yields an empty name.
QString XlsxWriter::columnName(qsizetype index)
{
    QString name;
    for (qsizetype n = index + 1; n >= 1; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + char16_t((n - 1) % 26)));
    return name;
}

QString XlsxWriter::xmlEscape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    const char16_t *units = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = units[i];
        // A valid pair is one character beyond U+FFFF and is copied whole; the ++i skips its
        // second half. A surrogate without its partner falls through to the switch and is replaced
        // there.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(units[i + 1])) {
            out.append(QChar(c));
            out.append(QChar(units[++i]));
            continue;
        }
        switch (c) {
        case u'&':
            out.append(QLatin1String("&amp;"));
            break;
        case u'<':
            out.append(QLatin1String("&lt;"));
            break;
        case u'>':
            out.append(QLatin1String("&gt;"));
            break;
        case u'"':
            out.append(QLatin1String("&quot;"));
            break;
        // The only control characters below 0x20 that XML 1.0 allows, so they must be caught
        // before the default case replaces them.
        case u'\t':
        case u'\n':
        case u'\r':
            out.append(QChar(c));
            break;
        default:
            if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c))
                out.append(QChar(QChar::ReplacementCharacter));
            else
                out.append(QChar(c));
        }
    }
    return out;
}

QByteArray XlsxWriter::sheet(const XlsxTable &table)
{
    // Written straight as UTF-8 into one buffer.
    QByteArray xml;
    qsizetype cellCount = table.headers.size();
    for (const XlsxRow &row : table.rows)
        cellCount += row.size();
    // An estimate to limit reallocations, not a bound: long texts still make the buffer grow.
    xml.reserve(256 + table.rows.size() * 16 + cellCount * 40);
    xml += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    // Column letters are worked out once here, because the rows below reuse them for their cells.
    QList<QByteArray> columns;
    columns.reserve(table.headers.size());
    for (qsizetype i = 0; i < table.headers.size(); ++i)
        columns.append(columnName(i).toLatin1());

    QByteArray row;
    // Both lambdas read `row` by reference, so the loop must set it before calling them.
    auto reference = [&](qsizetype column) { return columns[column] + row; };
    auto textCell = [&](qsizetype column, const QString &text) {
        // Counts UTF-16 units before escaping, so an & counts as one and not as the five of &amp;.
        // Headers pass through here too and obey the same limit.
        if (text.size() > maxCellLength)
            throw ToolException(QStringLiteral("Cell %1 has more than Excel's limit of 32,767 characters.")
                                    .arg(QString::fromLatin1(reference(column))));
        xml += "<c r=\"";
        xml += columns[column];
        xml += row;
        xml += "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
        xml += xmlEscape(text).toUtf8();
        xml += "</t></is></c>";
    };

    // Starts at -1 for the header line: k = -1 is sheet row 1 and k = 0, the first data row, is
    // sheet row 2.
    for (qsizetype k = -1; k < table.rows.size(); ++k) {
        row = QByteArray::number(k + 2);
        xml += "<row r=\"";
        xml += row;
        xml += "\">";
        if (k < 0) {
            for (qsizetype i = 0; i < table.headers.size(); ++i)
                textCell(i, table.headers[i]);
        } else {
            // Each entry's column must be a valid index into the headers. Gaps need no filler,
            // since a cell carries its own reference, and an entry holding monostate matches no
            // branch and writes nothing.
            for (const XlsxEntry &entry : table.rows[k]) {
                const qsizetype i = entry.column;
                const XlsxCell &cell = entry.cell;
                if (const auto *text = std::get_if<XlsxText>(&cell)) {
                    textCell(i, text->text);
                } else if (const auto *number = std::get_if<XlsxNumber>(&cell)) {
                    xml += "<c r=\"";
                    xml += columns[i];
                    xml += row;
                    xml += "\"><v>";
                    // The number's source text goes in as it stands, so no digits change through a
                    // conversion to double and back.
                    xml += number->text.toLatin1();
                    xml += "</v></c>";
                } else if (const bool *flag = std::get_if<bool>(&cell)) {
                    xml += "<c r=\"";
                    xml += columns[i];
                    xml += row;
                    xml += *flag ? "\" t=\"b\"><v>1</v></c>" : "\" t=\"b\"><v>0</v></c>";
                }
            }
        }
        xml += "</row>";
    }
    xml += "</sheetData></worksheet>";
    return xml;
}

// The parsed document is a temporary that lives until the end of this full expression, long enough
// for the call that reads it.
QByteArray XlsxWriter::xlsx(const QString &json, const QString &rowsPath)
{
    return xlsx(*JsonTools::parse(json), rowsPath);
}

QByteArray XlsxWriter::xlsx(const JsonValue &document, const QString &rowsPath)
{
    // Shared by the four fixed parts; sheet() writes its own declaration.
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const QByteArray contentTypes =
        declaration +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "</Types>";
    const QByteArray rootRelationships =
        declaration +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>";
    // The r:id here must match the Id in the workbook relationships below, which leads to the
    // sheet's XML.
    const QByteArray workbook =
        declaration + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                      "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray workbookRelationships =
        declaration +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/></Relationships>";
    // The table is dropped before the archive is assembled, so the two
    // largest buffers (table and archive) never coexist.
    QByteArray worksheet = sheet(table(document, rowsPath));
    // These paths must agree with the part names in the content types and with the relationship
    // targets, which are relative: worksheets/sheet1.xml is resolved from xl/.
    return zip({{QStringLiteral("[Content_Types].xml"), contentTypes},
                {QStringLiteral("_rels/.rels"), rootRelationships},
                {QStringLiteral("xl/workbook.xml"), workbook},
                {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRelationships},
                {QStringLiteral("xl/worksheets/sheet1.xml"), std::move(worksheet)}});
}

} // namespace dexaro
