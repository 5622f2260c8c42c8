#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>

namespace dexaro {

// One message digest: the algorithm's display name and the digest as
// lower-case hexadecimal.
struct NamedDigest
{
    QString algorithm;
    QString hex;

    friend bool operator==(const NamedDigest &, const NamedDigest &) = default;
};

class HashTools
{
public:
    // MD5, SHA-1, SHA-256 and SHA-512 of the UTF-8 encoding of the text.
    static QList<NamedDigest> digests(const QString &text);
    // The same four digests of raw bytes.
    static QList<NamedDigest> digestsOfBytes(QByteArrayView bytes);

    struct Algorithm
    {
        QString name;
        QCryptographicHash::Algorithm algorithm;
    };
    // The four algorithms, in display order.
    static const QList<Algorithm> &algorithms();
};

} // namespace dexaro
