#pragma once

#include "core/cron/CronField.h"

#include <QList>

namespace dexaro {

// One comma-separated item of a field: "*", "5", "1-5", "*/10", "0-30/5".
struct CronItem
{
    int from = 0;
    int to = 0; // inclusive
    qint64 step = 1;
    bool wildcard = false; // written as "*" or "?"

    bool isSingleValue() const { return !wildcard && from == to; }
    bool operator==(const CronItem &other) const = default;
};

// The parsed content of one field and the values it selects.
class CronFieldValue
{
public:
    CronFieldValue() = default;
    CronFieldValue(CronField field, QList<CronItem> items);

    CronField field() const { return m_field; }
    const QList<CronItem> &items() const { return m_items; }
    // Selected values in the order the items produce them, without repeats;
    // days of the week reduced modulo 7.
    const QList<int> &values() const { return m_values; }
    const QList<int> &sorted() const { return m_sorted; }
    bool contains(int value) const;

    // "*", "?" or "*/1": the field does not restrict anything.
    bool any() const;
    // Every item is a plain single value.
    bool singles() const;

private:
    CronField m_field = CronField::second;
    QList<CronItem> m_items;
    QList<int> m_values;
    QList<int> m_sorted;
    quint64 m_mask = 0; // bit v set when value v is selected (all values are below 64)
};

} // namespace dexaro
