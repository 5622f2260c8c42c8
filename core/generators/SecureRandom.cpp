#include "core/generators/SecureRandom.h"

#include <QRandomGenerator>

#include <cstring>

namespace dexaro {

quint32 SecureRandom::below(quint32 bound)
{
    Q_ASSERT(bound > 0);
    // QRandomGenerator::bounded scales without rejection and is slightly
    // biased; reject the top values that would make some results likelier.
    const quint64 range = quint64(1) << 32;
    const quint64 limit = range - range % bound;
    for (;;) {
        const quint32 value = QRandomGenerator::system()->generate();
        if (value < limit)
            return value % bound;
    }
}

void SecureRandom::fill(quint8 *bytes, qsizetype count)
{
    while (count > 0) {
        const quint32 value = QRandomGenerator::system()->generate();
        const qsizetype chunk = qMin<qsizetype>(count, sizeof value);
        std::memcpy(bytes, &value, chunk);
        bytes += chunk;
        count -= chunk;
    }
}

} // namespace dexaro
