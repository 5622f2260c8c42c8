#pragma once

#include <QtGlobal>

namespace dexaro {

// Unbiased draws from the operating system's cryptographically secure source.
class SecureRandom
{
public:
    // A uniform integer in [0, bound); bound must be at least 1.
    static quint32 below(quint32 bound);
    // Fills the buffer with uniform random bytes.
    static void fill(quint8 *bytes, qsizetype count);
};

} // namespace dexaro
