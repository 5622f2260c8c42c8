#pragma once

#include <QString>
#include <QStringList>

namespace dexaro {

class UuidTools
{
public:
    // One random version-4 UUID, canonical lower-case form with hyphens.
    static QString v4();
    // `count` UUIDs, optionally without hyphens and upper-cased.
    static QStringList generate(int count, bool hyphens, bool uppercase);
};

} // namespace dexaro
