#include "core/errors/ToolException.h"
#include "core/json/JsonTools.h"
#include "core/xlsx/XlsxRows.h"
#include "core/xlsx/XlsxWriter.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace dexaro {

namespace {

// Long digit strings lose precision as spreadsheet numbers, so they stay text.
bool tooPreciseForNumber(QStringView text)
{
    int digits = 0;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
    }
    return digits > 15;
}

// A sheet number is a double; one beyond its range (1e400, 1e-400) would
// be read as infinity or zero, or make the workbook unreadable, so such a
// number is kept as its text instead.
bool beyondDoubleRange(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return !ok || !std::isfinite(value);
}

XlsxCell cellOf(const JsonValue &value)
{
    switch (value.type()) {
    case JsonValue::Type::Object:
    case JsonValue::Type::Array:
        return XlsxText{JsonTools::serialize(value)};
    case JsonValue::Type::String:
        return XlsxText{value.asString()->toString()};
    case JsonValue::Type::Number: {
        const QString text = value.asNumber()->text().toString();
        if (tooPreciseForNumber(text) || beyondDoubleRange(text))
            return XlsxText{text};
        return XlsxNumber{text};
    }
    case JsonValue::Type::Bool:
        return value.asBool()->value();
    case JsonValue::Type::Null:
        break;
    }
    return std::monostate();
}

class Flattener
{
public:
    // Appends the row's cells in the order they are met; finish() sorts them.
    void flatten(const JsonValue &value, const QString &prefix, XlsxRow &row)
    {
        // Nested objects are walked with an explicit stack; the parser bounds
        // the depth, but this keeps the worker's stack out of the question.
        struct Pending
        {
            const JsonValue *value;
            QString name;
        };
        QList<Pending> stack{{&value, prefix}};
        while (!stack.isEmpty()) {
            const Pending next = stack.takeLast();
            const JsonObject *object = next.value->asObject();
            if (object && object->size() > 0) {
                const auto entries = object->entries();
                for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
                    const QString key = it->key.toString();
                    stack.append({it->value, next.name.isEmpty() ? key : next.name + QLatin1Char('.') + key});
                }
                continue;
            }
            const qsizetype column =
                registerColumn(next.name.isEmpty() ? QStringLiteral("value") : next.name);
            row.append({column, cellOf(*next.value)});
        }
    }

    // Puts a row in column order. A later cell for the same column replaces
    // the earlier one (duplicate keys, or "a.b" next to {"a":{"b":…}}), and
    // empty cells are dropped once they have done that.
    static void finish(XlsxRow &row)
    {
        // Sorts (column, position) pairs rather than the cells themselves:
        // equal columns stay in the order met, and no cell is moved twice.
        QList<std::pair<qsizetype, qsizetype>> order;
        order.reserve(row.size());
        for (qsizetype i = 0; i < row.size(); ++i)
            order.append({row[i].column, i});
        std::sort(order.begin(), order.end());
        XlsxRow kept;
        kept.reserve(row.size());
        for (qsizetype k = 0; k < order.size(); ++k) {
            const bool replaced = k + 1 < order.size() && order[k + 1].first == order[k].first;
            XlsxEntry &entry = row[order[k].second];
            if (!replaced && !std::holds_alternative<std::monostate>(entry.cell))
                kept.append(std::move(entry));
        }
        row = std::move(kept);
    }

    qsizetype registerColumn(const QString &name)
    {
        const auto found = m_positions.constFind(name);
        if (found != m_positions.cend())
            return *found;
        m_positions.insert(name, m_headers.size());
        m_headers.append(name);
        return m_headers.size() - 1;
    }

    const QStringList &headers() const { return m_headers; }

private:
    QStringList m_headers;
    QHash<QString, qsizetype> m_positions;
};

} // namespace

XlsxCell XlsxTable::cell(qsizetype row, qsizetype column) const
{
    const XlsxRow &cells = rows.at(row);
    const auto found = std::lower_bound(cells.begin(), cells.end(), column,
                                        [](const XlsxEntry &entry, qsizetype c) { return entry.column < c; });
    if (found == cells.end() || found->column != column)
        return std::monostate();
    return found->cell;
}

XlsxTable XlsxWriter::table(const QString &json, const QString &rowsPath)
{
    return table(*JsonTools::parse(json), rowsPath);
}

XlsxTable XlsxWriter::table(const JsonValue &document, const QString &rowsPath)
{
    const QList<const JsonValue *> rowValues = XlsxRows::rowValues(document, rowsPath);
    if (rowValues.isEmpty())
        throw ToolException(QStringLiteral("The JSON array is empty, so there are no rows to export."));
    if (rowValues.size() > maxRows)
        throw ToolException(QStringLiteral("Excel sheets are limited to 1,048,575 data rows."));

    Flattener flattener;
    XlsxTable table;
    table.rows.reserve(rowValues.size());
    for (const JsonValue *value : rowValues) {
        XlsxRow row;
        flattener.flatten(*value, QString(), row);
        Flattener::finish(row);
        table.rows.append(std::move(row));
    }
    if (flattener.headers().size() > maxColumns)
        throw ToolException(QStringLiteral("Excel sheets are limited to 16,384 columns."));
    table.headers = flattener.headers();
    return table;
}

} // namespace dexaro
