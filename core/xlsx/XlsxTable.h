#pragma once

#include <QList>
#include <QString>

#include <variant>

namespace dexaro {

// One cell of the sheet: a text, a number's source text, a boolean or nothing.
struct XlsxText
{
    QString text;
    bool operator==(const XlsxText &) const = default;
};
struct XlsxNumber
{
    QString text;
    bool operator==(const XlsxNumber &) const = default;
};
using XlsxCell = std::variant<std::monostate, XlsxText, XlsxNumber, bool>;

// A cell of a row with the position of its column.
struct XlsxEntry
{
    qsizetype column = 0;
    XlsxCell cell;
};

// A row's cells in column order; a column without an entry is empty. Rows
// keep only what they hold, so objects with many different keys (a sparse
// sheet) cost the size of the data, not rows times columns.
using XlsxRow = QList<XlsxEntry>;

// Column names in the order first met, and the rows below them.
struct XlsxTable
{
    QStringList headers;
    QList<XlsxRow> rows;

    // The cell of a row in a column; empty (monostate) where there is none.
    XlsxCell cell(qsizetype row, qsizetype column) const;
};

} // namespace dexaro
