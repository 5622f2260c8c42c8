/*
 * Computes a digest or an HMAC through OpenSSL, with the choice made once in the constructor.
 * State then holds either a digest context or a MAC context, and update() and finish() pick their
 * calls by which one is set. The fetched implementations are shared by all digesters, while each
 * context belongs to one object. Failed library calls end in fail(), which throws.
 */
#include "core/hash_tools/Digester.h"

#include "core/errors/ToolException.h"

#include <openssl/evp.h>

#include <QHash>
#include <QMutex>

namespace dexaro {
namespace {

[[noreturn]] void fail(const HashAlgorithm &algorithm)
{
    throw ToolException(QStringLiteral("The cryptography library could not compute %1.").arg(algorithm.name));
}

// Fetching an implementation is costly; each is fetched once and kept for
// the life of the process.
EVP_MD *fetchedDigest(const HashAlgorithm &algorithm)
{
    static QMutex mutex;
    // Never destroyed: OpenSSL frees its providers at exit on its own
    // schedule, and the implementations must not be freed after that.
    static auto *const cache = new QHash<QByteArray, EVP_MD *>;
    // Held across lookup, fetch and insert, so two threads can't both fetch the same digest and
    // leak one of them.
    QMutexLocker lock(&mutex);
    const QByteArray key(algorithm.evpName);
    auto found = cache->constFind(key);
    if (found != cache->constEnd())
        return found.value();
    EVP_MD *md = EVP_MD_fetch(nullptr, algorithm.evpName, nullptr);
    // A failed fetch isn't stored, so the next request tries again.
    if (md)
        cache->insert(key, md);
    return md;
}

EVP_MAC *fetchedHmac()
{
    // The language makes this initialisation run once even with several threads. Unlike in the
    // digest cache, a null result is kept.
    static EVP_MAC *const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    return mac;
}

} // namespace

struct Digester::State
{
    EVP_MD_CTX *digest = nullptr;
    EVP_MAC_CTX *mac = nullptr;

    ~State()
    {
        // One of the two is null in a working object; both free functions accept null.
        EVP_MD_CTX_free(digest);
        EVP_MAC_CTX_free(mac);
    }
};

Digester::Digester(const HashAlgorithm &algorithm, const std::optional<QByteArray> &hmacKey)
    : m_algorithm(algorithm)
    , m_state(std::make_unique<State>())
{
    // Fetched for an HMAC too, so an unavailable digest is reported before any MAC is set up.
    EVP_MD *md = fetchedDigest(algorithm);
    if (!md)
        fail(algorithm);
    if (!hmacKey) {
        m_state->digest = EVP_MD_CTX_new();
        // If this throws, the destructor of Digester doesn't run, but the finished m_state member
        // is still destroyed and frees the context.
        if (!m_state->digest || EVP_DigestInit_ex2(m_state->digest, md, nullptr) != 1)
            fail(algorithm);
        return;
    }
    EVP_MAC *hmac = fetchedHmac();
    m_state->mac = hmac ? EVP_MAC_CTX_new(hmac) : nullptr;
    if (!m_state->mac)
        fail(algorithm);
    // A writable copy, because the parameter constructor takes a non-const pointer. It has to
    // outlive EVP_MAC_init, which reads it; the length 0 tells OpenSSL to measure the string.
    QByteArray digestName(algorithm.evpName);
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string("digest", digestName.data(), 0),
        OSSL_PARAM_construct_end(),
    };
    // A null key pointer would mean "keep the previous key": an empty key
    // still needs a valid pointer.
    static const unsigned char none = 0;
    const auto *key =
        hmacKey->isEmpty() ? &none : reinterpret_cast<const unsigned char *>(hmacKey->constData());
    if (EVP_MAC_init(m_state->mac, key, size_t(hmacKey->size()), params) != 1)
        fail(algorithm);
}

// Defined here because destroying the unique_ptr needs the complete State, which the header only
// declares.
Digester::~Digester() = default;

void Digester::update(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    const bool ok = m_state->digest
                        ? EVP_DigestUpdate(m_state->digest, bytes.data(), size_t(bytes.size())) == 1
                        : EVP_MAC_update(m_state->mac, reinterpret_cast<const unsigned char *>(bytes.data()),
                                         size_t(bytes.size())) == 1;
    if (!ok)
        fail(m_algorithm);
}

QByteArray Digester::finish()
{
    // Sized for the largest digest OpenSSL supports and cut to the reported length afterwards, for
    // example 32 bytes for SHA-256.
    QByteArray result(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(result.data());
    if (m_state->digest) {
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(m_state->digest, out, &length) != 1)
            fail(m_algorithm);
        result.truncate(int(length));
    } else {
        size_t length = 0;
        if (EVP_MAC_final(m_state->mac, out, &length, size_t(result.size())) != 1)
            fail(m_algorithm);
        result.truncate(qsizetype(length));
    }
    return result;
}

} // namespace dexaro
