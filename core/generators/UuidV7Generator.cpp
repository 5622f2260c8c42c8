/*
 * Makes version-7 ids by filling 16 bytes with random data and then overwriting the front with a
 * timestamp and counter. Only the step that advances m_lastMs and m_counter runs under the mutex;
 * the bytes are put together on the caller's own copies.
 */
#include "core/generators/UuidV7Generator.h"

#include "core/generators/SecureRandom.h"

#include <QDateTime>

namespace dexaro {

UuidV7Generator::UuidV7Generator(Clock clock)
    : m_clock(std::move(clock))
{}

qint64 UuidV7Generator::systemClock()
{
    return QDateTime::currentMSecsSinceEpoch();
}

UuidV7Generator &UuidV7Generator::shared()
{
    static UuidV7Generator generator;
    return generator;
}

std::array<quint8, 16> UuidV7Generator::next()
{
    std::array<quint8, 16> bytes{};
    SecureRandom::fill(bytes.data(), qsizetype(bytes.size()));

    qint64 ms = 0;
    quint16 counter = 0;
    {
        const std::lock_guard lock(m_mutex);
        // Keeps the time within the 48 bits the id has for it. It can't be negative, so the first
        // call always exceeds the initial m_lastMs of -1 and seeds the counter.
        const qint64 now = std::max<qint64>(m_clock(), 0) & 0xFFFF'FFFF'FFFF;
        if (now > m_lastMs) {
            m_lastMs = now;
            m_counter = quint16(SecureRandom::below(2048));
        } else if (m_counter < 0xFFF) {
            ++m_counter; // same millisecond, or the clock went back
        } else {
            ++m_lastMs; // counter spent: borrow the next millisecond
            m_counter = quint16(SecureRandom::below(2048));
        }
        ms = m_lastMs;
        counter = m_counter;
    }

    // The highest byte goes first, so comparing ids byte by byte compares their times.
    for (int i = 0; i < 6; ++i)
        bytes[size_t(i)] = quint8(ms >> (8 * (5 - i)));
    bytes[6] = quint8(0x70 | (counter >> 8)); // version 7, counter's top 4 bits
    bytes[7] = quint8(counter & 0xFF);
    bytes[8] = (bytes[8] & 0x3F) | 0x80; // RFC variant
    return bytes;
}

} // namespace dexaro
