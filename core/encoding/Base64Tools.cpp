/*
 * Turns bytes into Base64 text and back, for whole inputs and for input that arrives in pieces.
 * The encoders size their result with encodedLength and let encodeInto fill it. The decoders drop
 * white space, replace non-ASCII characters with '*', which neither alphabet contains, cut off a
 * data-URI header and pass the rest to decodeClean, which returns nothing for bad input.
 * Base64StreamDecoder carries undecoded characters in m_pending from one feed to the next; finish
 * must come last, because it decodes the held-back end with its padding.
 */
#include "core/encoding/Base64Tools.h"

#include "core/encoding/StrictUtf8.h"
#include "core/errors/ToolException.h"

#include <array>
#include <utility>

namespace dexaro {

namespace {

constexpr char standardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char urlSafeAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr quint8 invalid = 0xFF;

// Both alphabets decode through one table, so URL-safe input needs no rewriting.
constexpr std::array<quint8, 256> decodeTable = [] {
    std::array<quint8, 256> table{};
    // Zero is a real value (the letter A), so characters outside both alphabets, '=' included,
    // need a marker of their own.
    table.fill(invalid);
    for (int i = 0; i < 64; ++i) {
        table[quint8(standardAlphabet[i])] = quint8(i);
        table[quint8(urlSafeAlphabet[i])] = quint8(i);
    }
    return table;
}();

// Must match exactly what encodeInto writes, since the callers allocate uninitialised buffers of
// this size. Four bytes take (4 + 2) / 3 * 4 = 8 characters with padding, but 4 / 3 * 4 + 1 + 1 =
// 6 without.
qsizetype encodedLength(qsizetype byteCount, bool urlSafe)
{
    if (urlSafe)
        return byteCount / 3 * 4 + (byteCount % 3 == 0 ? 0 : byteCount % 3 + 1);
    return (byteCount + 2) / 3 * 4;
}

template <typename Char> void encodeInto(QByteArrayView bytes, bool urlSafe, Char *out)
{
    const char *alphabet = urlSafe ? urlSafeAlphabet : standardAlphabet;
    const auto *in = reinterpret_cast<const quint8 *>(bytes.constData());
    const qsizetype full = bytes.size() / 3 * 3;
    for (qsizetype i = 0; i < full; i += 3) {
        const quint32 triple = (quint32(in[i]) << 16) | (quint32(in[i + 1]) << 8) | in[i + 2];
        out[0] = Char(alphabet[triple >> 18]);
        out[1] = Char(alphabet[(triple >> 12) & 63]);
        out[2] = Char(alphabet[(triple >> 6) & 63]);
        out[3] = Char(alphabet[triple & 63]);
        out += 4;
    }
    const qsizetype rest = bytes.size() - full;
    if (rest == 0)
        return;
    // One or two bytes are left, and the absent ones count as zero bits. The single byte 0x41
    // gives 0x410000, so both indexes are 16 and the output is "QQ", followed by "==" in the
    // standard alphabet.
    const quint32 triple = (quint32(in[full]) << 16) | (rest == 2 ? quint32(in[full + 1]) << 8 : 0);
    *out++ = Char(alphabet[triple >> 18]);
    *out++ = Char(alphabet[(triple >> 12) & 63]);
    if (rest == 2)
        *out++ = Char(alphabet[(triple >> 6) & 63]);
    else if (!urlSafe)
        *out++ = Char('=');
    if (!urlSafe)
        *out++ = Char('=');
}

bool isWhiteSpace(char16_t c)
{
    // The characters of the regular-expression class \s.
    if (c < 0x80)
        return c == u' ' || (c >= 0x09 && c <= 0x0D);
    return c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// After white space is gone: a data URI keeps only what follows its first comma.
QByteArrayView withoutDataPrefix(QByteArrayView text)
{
    if (text.size() >= 5 && text.first(5).compare("data:", Qt::CaseInsensitive) == 0) {
        // Without a comma the text stays whole and then fails to decode on its ':', which is in
        // neither alphabet.
        const qsizetype comma = text.indexOf(',');
        if (comma >= 0)
            return text.sliced(comma + 1);
    }
    return text;
}

// Strict decoding of the cleaned text, padding added where it is missing.
std::optional<QByteArray> decodeClean(QByteArrayView text)
{
    // A character carries 6 bits, so a single one after the full groups of four can't make up a
    // byte.
    const qsizetype remainder = text.size() % 4;
    if (remainder == 1)
        return std::nullopt;
    const qsizetype missingPadding = remainder == 0 ? 0 : 4 - remainder;

    qsizetype trailingPadding = 0;
    while (trailingPadding < text.size() && trailingPadding < 3 &&
           text[text.size() - 1 - trailingPadding] == '=')
        ++trailingPadding;
    // Present and missing padding may add up to 2 at most: "QQ", "QQ=" and "QQ==" all pass, while
    // "Q=" (1 + 2) doesn't. After this test dataLength % 4 is 0, 2 or 3, which the size of the
    // result relies on.
    if (trailingPadding + missingPadding > 2)
        return std::nullopt;

    const auto *in = reinterpret_cast<const quint8 *>(text.data());
    const qsizetype dataLength = text.size() - trailingPadding;
    const qsizetype fullQuads = dataLength / 4 * 4;
    QByteArray bytes(dataLength / 4 * 3 + (dataLength % 4 == 0 ? 0 : dataLength % 4 - 1), Qt::Uninitialized);
    auto *out = reinterpret_cast<quint8 *>(bytes.data());

    // Collects the bits of every looked-up value, so one test after the loops covers the whole
    // text. Bytes computed from an invalid value are discarded with the result.
    quint8 errors = 0;
    for (qsizetype i = 0; i < fullQuads; i += 4) {
        const quint8 a = decodeTable[in[i]], b = decodeTable[in[i + 1]];
        const quint8 c = decodeTable[in[i + 2]], d = decodeTable[in[i + 3]];
        errors |= a | b | c | d;
        const quint32 quad = (quint32(a) << 18) | (quint32(b) << 12) | (quint32(c) << 6) | d;
        out[0] = quint8(quad >> 16);
        out[1] = quint8(quad >> 8);
        out[2] = quint8(quad);
        out += 3;
    }
    const qsizetype rest = dataLength - fullQuads;
    // Two or three characters remain and give one or two bytes. For "QQ", 16 << 18 | 16 << 12 is
    // 0x410000, whose top byte is 0x41. The mask keeps an invalid marker from spilling into
    // neighbouring bits; errors gets the unmasked value.
    if (rest > 0) {
        quint32 quad = 0;
        for (qsizetype i = 0; i < rest; ++i) {
            const quint8 value = decodeTable[in[fullQuads + i]];
            errors |= value;
            quad |= quint32(value & 63) << (18 - 6 * i);
        }
        *out++ = quint8(quad >> 16);
        if (rest == 3)
            *out++ = quint8(quad >> 8);
    }
    // Every valid value is below 64; the invalid marker sets the top bits.
    if (errors & 0xC0)
        return std::nullopt;
    return bytes;
}

} // namespace

QString Base64Tools::encode(QByteArrayView bytes, bool urlSafe)
{
    QString text(encodedLength(bytes.size(), urlSafe), Qt::Uninitialized);
    encodeInto(bytes, urlSafe, reinterpret_cast<char16_t *>(text.data()));
    return text;
}

QString Base64Tools::encodeText(const QString &text, bool urlSafe)
{
    return encode(text.toUtf8(), urlSafe);
}

QByteArray Base64Tools::encodeToBytes(QByteArrayView bytes, bool urlSafe)
{
    QByteArray text(encodedLength(bytes.size(), urlSafe), Qt::Uninitialized);
    encodeInto(bytes, urlSafe, text.data());
    return text;
}

std::optional<QByteArray> Base64Tools::decode(const QString &text)
{
    // Non-ASCII characters can only be valid inside a data-URI header, which
    // is dropped; elsewhere the placeholder makes the strict decoder fail.
    QByteArray ascii(text.size(), Qt::Uninitialized);
    char *out = ascii.data();
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (isWhiteSpace(c))
            continue;
        *out++ = c < 0x80 ? char(c) : '*';
    }
    ascii.truncate(out - ascii.constData());
    return decodeClean(withoutDataPrefix(ascii));
}

std::optional<QByteArray> Base64Tools::decodeBytes(QByteArray text)
{
    // Reading and writing share one buffer: each character read writes at most one, so the write
    // position never overtakes the read position.
    char *out = text.data();
    for (const char c : std::as_const(text)) {
        if (c == ' ' || (c >= 0x09 && c <= 0x0D))
            continue;
        *out++ = quint8(c) < 0x80 ? c : '*';
    }
    text.truncate(out - text.constData());
    return decodeClean(withoutDataPrefix(text));
}

QString Base64Tools::decodeText(const QString &text)
{
    const std::optional<QByteArray> bytes = decode(text);
    if (!bytes)
        throw ToolException(QStringLiteral("Input is not valid Base64."));
    // Valid Base64 may still hold binary data, so this failure has its own message with the byte
    // count.
    std::optional<QString> decoded = decodeStrictUtf8(*bytes);
    if (!decoded)
        throw ToolException(
            QStringLiteral("Decoded %1 bytes of binary data that isn't UTF-8 text.").arg(bytes->size()));
    return *std::move(decoded);
}

std::optional<QByteArray> Base64StreamDecoder::feed(QByteArrayView piece)
{
    if (m_failed)
        return std::nullopt;
    // The new piece is cleaned directly behind the characters kept from earlier calls, so quads
    // and the "data:" header may be split anywhere between pieces.
    const qsizetype kept = m_pending.size();
    m_pending.resize(kept + piece.size());
    char *out = m_pending.data() + kept;
    for (const char c : piece) {
        if (c == ' ' || (c >= 0x09 && c <= 0x0D))
            continue;
        *out++ = quint8(c) < 0x80 ? c : '*';
    }
    m_pending.truncate(out - m_pending.constData());
    // A data-URI header is dropped up to its first comma, as decodeBytes does.
    if (m_prefix == Prefix::undecided && m_pending.size() >= 5)
        m_prefix = QByteArrayView(m_pending).first(5).compare("data:", Qt::CaseInsensitive) == 0
                       ? Prefix::skipping
                       : Prefix::none;
    if (m_prefix == Prefix::skipping) {
        // Until the comma arrives everything stays in m_pending, and an empty result, not a
        // failure, tells the caller to go on.
        const qsizetype comma = m_pending.indexOf(',');
        if (comma < 0)
            return QByteArray();
        m_pending.remove(0, comma + 1);
        m_prefix = Prefix::none;
    }
    if (m_prefix != Prefix::none || m_pending.size() <= 4)
        return QByteArray();

    // Keep at least four characters back: padding may only end the whole text.
    const qsizetype ready = (m_pending.size() - 4) / 4 * 4;
    // Four to seven characters stay behind: of 11, (11 - 4) / 4 * 4 = 4 are decoded and 7 kept.
    // More text follows these quads, so a '=' in them is an error, although decodeClean would
    // accept it at their end.
    const QByteArrayView quads = QByteArrayView(m_pending).first(ready);
    std::optional<QByteArray> bytes = quads.contains('=') ? std::nullopt : decodeClean(quads);
    if (!bytes) {
        // Failure is final: later feed calls and finish return nothing too.
        m_failed = true;
        return std::nullopt;
    }
    m_pending.remove(0, ready);
    return bytes;
}

std::optional<QByteArray> Base64StreamDecoder::finish()
{
    // A header still waiting for its comma means the input was never Base64 data, the same outcome
    // as in decodeBytes.
    if (m_failed || m_prefix == Prefix::skipping)
        return std::nullopt;
    // Still undecided means fewer than five characters came in all, too few for a "data:" header.
    if (m_prefix == Prefix::undecided)
        return decodeClean(withoutDataPrefix(m_pending));
    return decodeClean(m_pending);
}

} // namespace dexaro
