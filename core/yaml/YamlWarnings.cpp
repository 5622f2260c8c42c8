/*
 * Collects conversion warnings by kind and words each group as one sentence, in the order the
 * kinds first came up.
 */
#include "core/yaml/YamlWarnings.h"

#include <QLocale>

namespace dexaro {

void YamlWarnings::add(const QString &kind, const QString &text, YamlPosition where)
{
    for (Entry &entry : m_entries) {
        if (entry.kind == kind) {
            // Only counted: the text and place of a repeat are dropped.
            ++entry.more;
            return;
        }
    }
    m_entries.append({kind, text, where, 0});
}

QStringList YamlWarnings::lines() const
{
    QStringList lines;
    for (const Entry &entry : m_entries) {
        QString line = entry.text + QStringLiteral(" (") + entry.where.text();
        // Three occurrences read ", and 2 more".
        if (entry.more > 0)
            line += QStringLiteral(", and %1 more").arg(QLocale(QLocale::English).toString(entry.more));
        lines.append(line + QStringLiteral(")."));
    }
    return lines;
}

} // namespace dexaro
