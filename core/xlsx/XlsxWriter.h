#pragma once

#include "core/json/JsonValue.h"
#include "core/xlsx/XlsxTable.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace dexaro {

// Turns a JSON object, or an array of them, into a one-sheet workbook.
// Nested objects become dotted column names; everything else is one cell.
class XlsxWriter
{
public:
    XlsxWriter() = delete;

    static constexpr qsizetype maxRows = 1048575;
    static constexpr qsizetype maxColumns = 16384;
    static constexpr qsizetype maxCellLength = 32767;

    // Parses and flattens the rows XlsxRows::rowValues finds at `rowsPath`
    // (empty: the whole document). Throws JsonParseException,
    // JsonPathException or ToolException.
    static XlsxTable table(const QString &json, const QString &rowsPath = {});
    static XlsxTable table(const JsonValue &document, const QString &rowsPath);
    // The complete .xlsx file. Throws like table(), and on cells or archives
    // beyond Excel's limits.
    static QByteArray xlsx(const QString &json, const QString &rowsPath = {});
    static QByteArray xlsx(const JsonValue &document, const QString &rowsPath);

    // Text cells starting with = + - @, a tab or a carriage return are read
    // as formulas by spreadsheets that open a CSV file; `neutralise` writes
    // them with a leading apostrophe (quoted), `keep` writes them unchanged.
    enum class CsvFormulas { neutralise, keep };
    // The same table as comma-separated values: a header line, then one line
    // per row, lines ending in CRLF; fields holding a comma, a quote, CR, LF
    // or leading or trailing spaces are quoted, quotes doubled. Numbers keep
    // their JSON text, booleans read true and false, empty cells are empty.
    static QString csv(const XlsxTable &table, CsvFormulas formulas);
    // As UTF-8, optionally after a byte order mark (which Excel needs to
    // read the file as UTF-8).
    static QByteArray csvBytes(const XlsxTable &table, CsvFormulas formulas, bool byteOrderMark);

    // Column letters for a 0-based index: 0 A, 25 Z, 26 AA, 16383 XFD.
    static QString columnName(qsizetype index);

    // The worksheet part of a table.
    static QByteArray sheet(const XlsxTable &table);
    // Text with XML's special characters escaped and characters XML cannot
    // hold replaced by U+FFFD.
    static QString xmlEscape(QStringView text);
    // A ZIP archive of stored (uncompressed) entries, in order.
    static QByteArray zip(const QList<QPair<QString, QByteArray>> &entries);
    static quint32 crc32(QByteArrayView data);
};

} // namespace dexaro
