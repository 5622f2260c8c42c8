#pragma once

#include "core/hash_tools/HashAlgorithm.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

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
    // Every algorithm's digest of the UTF-8 encoding of the text, in the
    // order of HashAlgorithm::all(); with a key, every digest's HMAC.
    static QList<NamedDigest> digests(const QString &text, const std::optional<QByteArray> &hmacKey = {});
    // The same digests of raw bytes.
    static QList<NamedDigest> digestsOfBytes(QByteArrayView bytes,
                                             const std::optional<QByteArray> &hmacKey = {});
    // One algorithm's digest (or HMAC) of raw bytes, as bytes.
    static QByteArray digest(const HashAlgorithm &algorithm, QByteArrayView bytes,
                             const std::optional<QByteArray> &hmacKey = {});

    // The algorithms, in display order.
    static const QList<HashAlgorithm> &algorithms() { return HashAlgorithm::all(); }

    // A key typed as hexadecimal: white space and a leading "0x" are
    // ignored, case does not matter. Throws ToolException when the text is
    // not an even number of hexadecimal digits.
    static QByteArray keyFromHex(const QString &text);
};

} // namespace dexaro
