/*
 * Expands the items of one field into the values they select, kept as a bit mask, in item order
 * and sorted. any and singles look at the items as written, contains at the mask.
 */
#include "core/cron/CronFieldValue.h"

#include <algorithm>

namespace dexaro {

CronFieldValue::CronFieldValue(CronField field, QList<CronItem> items)
    : m_field(field)
    , m_items(std::move(items))
{
    for (const CronItem &item : std::as_const(m_items)) {
        // Steps may be far larger than the range; never let the counter overflow.
        for (qint64 value = item.from; value <= item.to; value += item.step) {
            // Sunday written as 7 becomes 0, so 5-7 yields 5, 6, 0.
            const int selected = field == CronField::dayOfWeek ? int(value % 7) : int(value);
            if (selected >= 0 && selected < 64 && !(m_mask & (quint64(1) << selected))) {
                m_mask |= quint64(1) << selected;
                m_values.append(selected);
            }
            // Tested before the addition: in 0-59/40, 19 remain after 40, so the walk stops there.
            if (item.to - value < item.step)
                break;
        }
    }
    m_sorted = m_values;
    std::sort(m_sorted.begin(), m_sorted.end());
}

bool CronFieldValue::contains(int value) const
{
    return value >= 0 && value < 64 && (m_mask & (quint64(1) << value));
}

bool CronFieldValue::any() const
{
    return m_items.size() == 1 && m_items.first().wildcard && m_items.first().step == 1;
}

bool CronFieldValue::singles() const
{
    return std::all_of(m_items.cbegin(), m_items.cend(),
                       [](const CronItem &item) { return item.isSingleValue(); });
}

} // namespace dexaro
