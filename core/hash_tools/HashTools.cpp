#include "core/hash_tools/HashTools.h"

namespace dexaro {

const QList<HashTools::Algorithm> &HashTools::algorithms()
{
    static const QList<Algorithm> list = {
        {QStringLiteral("MD5"), QCryptographicHash::Md5},
        {QStringLiteral("SHA-1"), QCryptographicHash::Sha1},
        {QStringLiteral("SHA-256"), QCryptographicHash::Sha256},
        {QStringLiteral("SHA-512"), QCryptographicHash::Sha512},
    };
    return list;
}

QList<NamedDigest> HashTools::digests(const QString &text)
{
    return digestsOfBytes(text.toUtf8());
}

QList<NamedDigest> HashTools::digestsOfBytes(QByteArrayView bytes)
{
    QList<NamedDigest> result;
    result.reserve(algorithms().size());
    for (const Algorithm &algorithm : algorithms()) {
        const QByteArray digest = QCryptographicHash::hash(bytes, algorithm.algorithm);
        result.append({algorithm.name, QString::fromLatin1(digest.toHex())});
    }
    return result;
}

} // namespace dexaro
