#pragma once

#include "core/hash_tools/HashAlgorithm.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>

namespace dexaro {

// One running digest, or HMAC (RFC 2104) when given a key, fed in blocks.
// Backed by OpenSSL's EVP interface. Not copyable; one thread at a time.
class Digester
{
public:
    // An empty optional key means a plain digest; an empty key is a valid
    // HMAC key. Throws ToolException when the library refuses the algorithm.
    explicit Digester(const HashAlgorithm &algorithm, const std::optional<QByteArray> &hmacKey = {});
    ~Digester();
    Digester(const Digester &) = delete;
    Digester &operator=(const Digester &) = delete;

    void update(QByteArrayView bytes);
    // The digest bytes; the digester cannot be fed afterwards.
    QByteArray finish();

    const HashAlgorithm &algorithm() const { return m_algorithm; }

private:
    struct State;
    HashAlgorithm m_algorithm;
    std::unique_ptr<State> m_state;
};

} // namespace dexaro
