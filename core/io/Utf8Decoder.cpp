#include "core/io/Utf8Decoder.h"

#include <cstring>

namespace dexaro {
namespace {

constexpr char16_t replacement = 0xFFFD;

struct Lead
{
    int needed = -1; // continuation bytes to follow; -1: not a lead byte
    char32_t bits = 0;
    quint8 lower = 0x80; // allowed range of the first continuation byte, which
    quint8 upper = 0xBF; // rules out overlongs, surrogates and values past U+10FFFF
};

inline Lead leadOf(quint8 byte)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        return {1, char32_t(byte & 0x1F)};
    if (byte >= 0xE0 && byte <= 0xEF)
        return {2, char32_t(byte & 0x0F), quint8(byte == 0xE0 ? 0xA0 : 0x80),
                quint8(byte == 0xED ? 0x9F : 0xBF)};
    if (byte >= 0xF0 && byte <= 0xF4)
        return {3, char32_t(byte & 0x07), quint8(byte == 0xF0 ? 0x90 : 0x80),
                quint8(byte == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

inline QChar *put(char32_t codePoint, QChar *out)
{
    if (codePoint < 0x10000) {
        *out++ = QChar(char16_t(codePoint));
    } else {
        *out++ = QChar(QChar::highSurrogate(codePoint));
        *out++ = QChar(QChar::lowSurrogate(codePoint));
    }
    return out;
}

} // namespace

// One byte through the state machine: used for sequences that straddle
// pieces and for the last few bytes of a piece.
QChar *Utf8Decoder::step(quint8 byte, QChar *out)
{
    if (m_needed > 0) {
        if (byte >= m_lower && byte <= m_upper) {
            m_codePoint = (m_codePoint << 6) | (byte & 0x3F);
            m_lower = 0x80;
            m_upper = 0xBF;
            if (--m_needed == 0)
                out = put(m_codePoint, out);
            return out;
        }
        // The sequence ends here; the byte itself starts afresh.
        m_needed = 0;
        m_lower = 0x80;
        m_upper = 0xBF;
        *out++ = QChar(replacement);
    }
    if (byte < 0x80) {
        *out++ = QChar(char16_t(byte));
        return out;
    }
    const Lead lead = leadOf(byte);
    if (lead.needed < 0) {
        *out++ = QChar(replacement);
        return out;
    }
    m_needed = lead.needed;
    m_codePoint = lead.bits;
    m_lower = lead.lower;
    m_upper = lead.upper;
    return out;
}

QChar *Utf8Decoder::decode(QByteArrayView bytes, QChar *out)
{
    const auto *data = reinterpret_cast<const quint8 *>(bytes.data());
    const quint8 *const end = data + bytes.size();
    while (m_needed > 0 && data < end)
        out = step(*data++, out);

    // Whole sequences straight from the input; the last three bytes go
    // through the state machine, which carries what they leave open.
    while (end - data >= 4) {
        quint64 block;
        if (end - data >= 8 && (std::memcpy(&block, data, 8), (block & 0x8080808080808080ULL) == 0)) {
            for (int i = 0; i < 8; ++i)
                out[i] = QChar(char16_t(data[i]));
            out += 8;
            data += 8;
            continue;
        }
        const quint8 byte = *data;
        if (byte < 0x80) {
            *out++ = QChar(char16_t(byte));
            ++data;
            continue;
        }
        const Lead lead = leadOf(byte);
        if (lead.needed < 0) {
            *out++ = QChar(replacement);
            ++data;
            continue;
        }
        char32_t codePoint = lead.bits;
        int taken = 1;
        quint8 lower = lead.lower;
        quint8 upper = lead.upper;
        while (taken <= lead.needed && data[taken] >= lower && data[taken] <= upper) {
            codePoint = (codePoint << 6) | (data[taken] & 0x3F);
            ++taken;
            lower = 0x80;
            upper = 0xBF;
        }
        if (taken > lead.needed) {
            out = put(codePoint, out);
        } else {
            *out++ = QChar(replacement); // the offending byte is read again as a start
        }
        data += taken;
    }
    while (data < end)
        out = step(*data++, out);
    return out;
}

QChar *Utf8Decoder::finish(QChar *out)
{
    if (m_needed > 0)
        *out++ = QChar(replacement);
    m_needed = 0;
    m_lower = 0x80;
    m_upper = 0xBF;
    return out;
}

} // namespace dexaro
