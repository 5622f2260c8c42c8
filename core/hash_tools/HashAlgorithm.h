#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dexaro {

// One digest algorithm the tools offer.
struct HashAlgorithm
{
    QString name;        // display name, e.g. "SHA-256"
    const char *evpName; // OpenSSL's name for it
    QString tag;         // the tag of BSD-style checksum lines, e.g. "SHA256"
    int digestBytes;

    int hexLength() const { return 2 * digestBytes; }

    // Every algorithm, in display order: MD5, SHA-1, SHA-256, SHA-384,
    // SHA-512, SHA3-256, SHA3-512, BLAKE2b-512.
    static const QList<HashAlgorithm> &all();
    // The four digests the tools showed first (MD5, SHA-1, SHA-256, SHA-512).
    static QList<HashAlgorithm> classic();
    // Looks a name up ignoring case, '-' and '_': "sha256", "SHA-256",
    // "sha3-512", "blake2b" and the BSD tags all work.
    static std::optional<HashAlgorithm> find(const QString &name);
    // The lower-case names a command line accepts, e.g. "sha3-256".
    static QStringList commandNames();
};

} // namespace dexaro
