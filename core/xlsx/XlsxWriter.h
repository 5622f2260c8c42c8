#pragma once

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

    // Parses and flattens. Throws JsonParseException or ToolException.
    static XlsxTable table(const QString &json);
    // The complete .xlsx file. Throws like table(), and on cells or archives
    // beyond Excel's limits.
    static QByteArray xlsx(const QString &json);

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
