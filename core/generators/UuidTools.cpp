/*
 * Turns 16 UUID bytes into text, for random version-4 ids made here and for version-7 ids taken
 * from the shared generator. generate() calls v4() or v7() once per id and applies the hyphen and
 * case options to the finished canonical text.
 */
#include "core/generators/UuidTools.h"

#include "core/generators/SecureRandom.h"
#include "core/generators/UuidV7Generator.h"

namespace dexaro {

QString UuidTools::canonical(const quint8 *bytes)
{
    static constexpr char16_t hexDigits[] = u"0123456789abcdef";
    QString text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.append(u'-');
        text.append(QChar(hexDigits[bytes[i] >> 4]));
        text.append(QChar(hexDigits[bytes[i] & 15]));
    }
    return text;
}

QString UuidTools::v4()
{
    quint8 bytes[16];
    SecureRandom::fill(bytes, sizeof bytes);
    // The masks keep the low random bits and overwrite only the marker bits, which leaves 122
    // random bits.
    bytes[6] = (bytes[6] & 0x0F) | 0x40; // version 4
    bytes[8] = (bytes[8] & 0x3F) | 0x80; // RFC 4122 variant
    return canonical(bytes);
}

QString UuidTools::v7()
{
    return canonical(UuidV7Generator::shared().next().data());
}

QStringList UuidTools::generate(int count, bool hyphens, bool uppercase, UuidVersion version)
{
    QStringList uuids;
    // A negative count reserves nothing, and the loop then returns an empty list.
    uuids.reserve(qMax(count, 0));
    for (int i = 0; i < count; ++i) {
        QString uuid = version == UuidVersion::v7 ? v7() : v4();
        if (!hyphens)
            uuid.remove(u'-');
        uuids.append(uppercase ? uuid.toUpper() : uuid);
    }
    return uuids;
}

} // namespace dexaro
