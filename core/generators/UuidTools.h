#pragma once

#include <QString>
#include <QStringList>

namespace dexaro {

enum class UuidVersion { v4, v7 };

class UuidTools
{
public:
    // One random version-4 UUID, canonical lower-case form with hyphens.
    static QString v4();
    // One time-ordered version-7 UUID from the process's shared generator:
    // ids made later, even in the same millisecond, sort after earlier ones.
    static QString v7();
    // `count` UUIDs, optionally without hyphens and upper-cased.
    static QStringList generate(int count, bool hyphens, bool uppercase,
                                UuidVersion version = UuidVersion::v4);
    // The canonical text of 16 bytes: 8-4-4-4-12 lower-case hex digits.
    static QString canonical(const quint8 *bytes);
};

} // namespace dexaro
