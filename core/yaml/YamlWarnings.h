#pragma once

#include "core/yaml/YamlEventStream.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dexaro {

// Warnings of one conversion, one line per kind of issue: the first place
// it occurs and how many more there are, so a large file cannot flood them.
class YamlWarnings
{
public:
    // `kind` groups occurrences; `text` is the sentence for the first one.
    void add(const QString &kind, const QString &text, YamlPosition where);
    QStringList lines() const;

private:
    struct Entry
    {
        QString kind;
        QString text;
        YamlPosition where;
        qsizetype more = 0;
    };
    QList<Entry> m_entries;
};

} // namespace dexaro
