#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>

// Shared helpers of the fuzzing harnesses.
namespace dexaro::fuzz {

// Stops the run with a message: libFuzzer reports the abort as a finding and
// keeps the input that caused it.
[[noreturn]] void fail(const char *what, const QString &detail = QString());

// The bytes read as UTF-8 (malformed sequences become U+FFFD).
QString utf8Text(const std::uint8_t *data, std::size_t size);
// The bytes taken as UTF-16 code units in little-endian order, so lone
// surrogates and every other unit can reach the code under test.
QString utf16Text(const std::uint8_t *data, std::size_t size);
// Raw UTF-16 when `utf16` is set, UTF-8 otherwise.
QString textOf(const std::uint8_t *data, std::size_t size, bool utf16);
// UTF-8 when the first byte is even, raw UTF-16 when it is odd; the first byte
// is consumed.
QString anyText(const std::uint8_t *data, std::size_t size);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF): a plain reference to check the decoders against.
bool isWellFormedUtf8(QByteArrayView bytes);

// Checks a packed token list (start, end exclusive, kind) for a text of
// `length` units: whole triples, ascending, never overlapping, inside the
// text and with kinds 0 to 4.
void checkTokens(const QList<int> &tokens, qsizetype length, const char *what);

// A QCoreApplication for harnesses that need one (plugins, time zones),
// created once with the offscreen platform.
void ensureApplication(bool gui);

} // namespace dexaro::fuzz

#define FUZZ_CHECK(condition, detail)                                                                        \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::dexaro::fuzz::fail(#condition, (detail));                                                      \
    } while (false)
