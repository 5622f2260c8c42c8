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

// Column names in the order first met, and one cell per column in each row.
struct XlsxTable
{
    QStringList headers;
    QList<QList<XlsxCell>> rows;
};

} // namespace dexaro
