/*
 * Holds the table of supported hash algorithms and looks them up by name. Each entry gives the
 * display name, the name OpenSSL knows, the tag used in checksum lists and the digest size in
 * bytes. classic(), find() and commandNames() all work from all(), so a new entry reaches the
 * lookup and the command names by itself.
 */
#include "core/hash_tools/HashAlgorithm.h"

namespace dexaro {
namespace {

// Makes spellings comparable: "sha_256", "SHA-256" and "sha256" all become "SHA256".
QString normalised(QString name)
{
    return name.toUpper().remove(u'-').remove(u'_');
}

} // namespace

const QList<HashAlgorithm> &HashAlgorithm::all()
{
    static const QList<HashAlgorithm> list = {
        {QStringLiteral("MD5"), "MD5", QStringLiteral("MD5"), 16},
        {QStringLiteral("SHA-1"), "SHA1", QStringLiteral("SHA1"), 20},
        {QStringLiteral("SHA-256"), "SHA256", QStringLiteral("SHA256"), 32},
        {QStringLiteral("SHA-384"), "SHA384", QStringLiteral("SHA384"), 48},
        {QStringLiteral("SHA-512"), "SHA512", QStringLiteral("SHA512"), 64},
        {QStringLiteral("SHA3-256"), "SHA3-256", QStringLiteral("SHA3-256"), 32},
        {QStringLiteral("SHA3-512"), "SHA3-512", QStringLiteral("SHA3-512"), 64},
        // b2sum --tag writes "BLAKE2b" for its default, 512-bit digest.
        {QStringLiteral("BLAKE2b-512"), "BLAKE2B-512", QStringLiteral("BLAKE2b"), 64},
    };
    return list;
}

QList<HashAlgorithm> HashAlgorithm::classic()
{
    QList<HashAlgorithm> list;
    // Each name here must have an entry in all(), because the result of find() is dereferenced
    // unchecked.
    for (const QString &name : {u"MD5"_qs, u"SHA-1"_qs, u"SHA-256"_qs, u"SHA-512"_qs})
        list.append(*find(name));
    return list;
}

std::optional<HashAlgorithm> HashAlgorithm::find(const QString &name)
{
    const QString wanted = normalised(name);
    for (const HashAlgorithm &algorithm : all()) {
        // The tag matters for "BLAKE2b", since that entry's name normalises to "BLAKE2B512".
        if (normalised(algorithm.name) == wanted || normalised(algorithm.tag) == wanted)
            return algorithm;
    }
    return std::nullopt;
}

QStringList HashAlgorithm::commandNames()
{
    QStringList names;
    for (const HashAlgorithm &algorithm : all()) {
        // Gives "sha256" but "sha3-256" and "blake2b-512"; find() accepts them all, as it ignores
        // case and dashes.
        QString name = algorithm.name.toLower();
        // "sha-256" reads oddly on a command line; the SHA-3 names keep their dash.
        if (name.startsWith(u"sha-"))
            name.remove(3, 1);
        names.append(name);
    }
    return names;
}

} // namespace dexaro
