#pragma once

#include <QByteArrayView>
#include <QChar>

namespace dexaro {

// Streaming UTF-8 to UTF-16 decoder whose result does not depend on how the
// input is split: feeding the bytes in any pieces gives the same text as
// feeding them whole. Each maximal ill-formed subsequence (a stray byte, a
// sequence cut short, an overlong form, an encoded surrogate, a value past
// U+10FFFF) becomes one U+FFFD, as the Unicode standard recommends and
// browsers do. A byte order mark is an ordinary character (U+FEFF).
class Utf8Decoder
{
public:
    // The most UTF-16 units one call can write for `bytes` input bytes
    // (a sequence begun by an earlier call may complete in this one).
    static constexpr qsizetype maxUnits(qsizetype bytes) { return bytes + 3; }

    // Decodes `bytes` to `out`, which must have room for maxUnits(bytes.size());
    // returns the end of what was written. Bytes of a sequence that the
    // piece cuts short are held until the next call.
    QChar *decode(QByteArrayView bytes, QChar *out);
    // Ends the input: a sequence still open becomes U+FFFD. Writes at most
    // one unit and makes the decoder ready for a new input.
    QChar *finish(QChar *out);

private:
    QChar *step(quint8 byte, QChar *out);

    // The sequence in progress: the bits so far, how many continuation
    // bytes it still needs, and the range the next one must lie in.
    char32_t m_codePoint = 0;
    int m_needed = 0;
    quint8 m_lower = 0x80;
    quint8 m_upper = 0xBF;
};

} // namespace dexaro
