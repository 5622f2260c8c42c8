#pragma once

#include <QtGlobal>

#include <array>
#include <functional>
#include <mutex>

namespace dexaro {

// Time-ordered version-7 UUIDs (RFC 9562): 48 bits of Unix time in
// milliseconds, the version, a 12-bit counter in rand_a (the RFC's "fixed
// bit-length dedicated counter", method 1), the variant and 62 random bits.
//
// The counter starts at a random value below 2048 in each new millisecond
// (the top bit left clear so there is room to count) and goes up by one for
// every further id in the same millisecond. When it runs out, or the clock
// goes back, the timestamp is carried on from the last id instead, so every
// id from one generator sorts after the one before it.
class UuidV7Generator
{
public:
    using Clock = std::function<qint64()>; // Unix time in milliseconds
    explicit UuidV7Generator(Clock clock = systemClock);

    std::array<quint8, 16> next();

    static qint64 systemClock();
    // The generator the whole process shares, so ids from every caller order.
    static UuidV7Generator &shared();

private:
    Clock m_clock;
    std::mutex m_mutex;
    qint64 m_lastMs = -1;
    quint16 m_counter = 0;
};

} // namespace dexaro
