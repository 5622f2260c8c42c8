/*
 * Computes message digests of text or raw bytes, or their HMACs when a key is given. Text is first
 * encoded as UTF-8, then the byte version walks the algorithm table in its order and runs a fresh
 * Digester for each entry. A separate parser turns a key typed as hexadecimal into the bytes these
 * calls accept.
 */
#include "core/hash_tools/HashTools.h"

#include "core/errors/ToolException.h"
#include "core/hash_tools/Digester.h"

#include <algorithm>

namespace dexaro {

QList<NamedDigest> HashTools::digests(const QString &text, const std::optional<QByteArray> &hmacKey)
{
    return digestsOfBytes(text.toUtf8(), hmacKey);
}

QList<NamedDigest> HashTools::digestsOfBytes(QByteArrayView bytes, const std::optional<QByteArray> &hmacKey)
{
    QList<NamedDigest> result;
    result.reserve(algorithms().size());
    for (const HashAlgorithm &algorithm : algorithms())
        result.append({algorithm.name, QString::fromLatin1(digest(algorithm, bytes, hmacKey).toHex())});
    return result;
}

QByteArray HashTools::digest(const HashAlgorithm &algorithm, QByteArrayView bytes,
                             const std::optional<QByteArray> &hmacKey)
{
    Digester digester(algorithm, hmacKey);
    digester.update(bytes);
    return digester.finish();
}

QByteArray HashTools::keyFromHex(const QString &text)
{
    // simplified() turns tabs and line breaks into plain spaces, so removing spaces clears all
    // white space.
    QString digits = text.simplified().remove(u' ');
    if (digits.startsWith(u"0x", Qt::CaseInsensitive))
        digits.remove(0, 2);
    const bool allHex = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
    // Tested before fromHex(), which silently skips characters that are not digits. Empty text
    // passes and gives an empty key.
    if (!allHex || digits.size() % 2 != 0)
        throw ToolException(
            QStringLiteral("The key is not hexadecimal: give pairs of the digits 0-9 and a-f."));
    return QByteArray::fromHex(digits.toLatin1());
}

} // namespace dexaro
