/*
 * Guesses how a file's bytes are encoded and decodes them accordingly. detect goes from the
 * strongest evidence to the weakest: byte order marks, pure ASCII, valid UTF-8, the zero bytes of
 * unmarked UTF-16, ICU's detector, and at last Windows-1252, which can read any byte. The first
 * test that fits decides, so the order of the steps is part of the result. Each result is put
 * together by guess, which also works out the line endings from the decoded text.
 */
#include "core/charset_tools/CharsetTools.h"
#include "core/charset_tools/LegacyCharsets.h"

#include <QStringDecoder>

#include <cstring>

namespace dexaro {

namespace {

// Bytes 0x80-0x9F of windows-1252; the five unassigned bytes stay C1 controls.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The length is passed in because some marks contain zero bytes, where a C string would end. Input
// shorter than the mark is no match and is not read.
bool startsWith(QByteArrayView bytes, const char *mark, qsizetype length)
{
    return bytes.size() >= length && std::memcmp(bytes.data(), mark, length) == 0;
}

// start is 2 to step over a byte order mark, or 0 when there is none. The division drops an odd
// last byte. Units are copied unchecked, so surrogates pass through as they are, paired or not.
QString readUtf16(QByteArrayView bytes, qsizetype start, bool littleEndian)
{
    const qsizetype units = (bytes.size() - start) / 2;
    QString text(units, Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const quint8 *>(bytes.data()) + start;
    for (qsizetype i = 0; i < units; ++i, in += 2)
        out[i] = littleEndian ? char16_t(in[0] | in[1] << 8) : char16_t(in[0] << 8 | in[1]);
    return text;
}

// Called only after a four-byte mark was found, so the size is at least 4 and the count can't go
// negative. One to three bytes left over at the end are ignored.
QString readUtf32(QByteArrayView bytes, bool littleEndian)
{
    const qsizetype values = (bytes.size() - 4) / 4;
    QString text;
    text.reserve(values);
    const auto *in = reinterpret_cast<const quint8 *>(bytes.data()) + 4;
    for (qsizetype i = 0; i < values; ++i, in += 4) {
        // The top byte is widened to unsigned before the shift; as a plain int, a byte of 0x80 or
        // more shifted by 24 would run into the sign bit.
        char32_t value = littleEndian ? char32_t(in[0] | in[1] << 8 | in[2] << 16 | quint32(in[3]) << 24)
                                      : char32_t(quint32(in[0]) << 24 | in[1] << 16 | in[2] << 8 | in[3]);
        // Values beyond Unicode and surrogates, which UTF-32 may not hold, each become one U+FFFD.
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            value = 0xFFFD;
        if (value >= 0x10000) {
            text.append(QChar::highSurrogate(value));
            text.append(QChar::lowSurrogate(value));
        } else {
            text.append(QChar(char16_t(value)));
        }
    }
    return text;
}

EncodingGuess guess(TextEncoding encoding, QString reason, QString text)
{
    // Has to be computed before the return, which moves the text away.
    QString endings = CharsetTools::lineEndings(text);
    return {encoding, std::move(reason), std::move(text), std::move(endings)};
}

// UTF-16 without a byte order mark, recognised by the zero bytes that
// Latin text leaves in one half of every code unit.
std::optional<EncodingGuess> utf16WithoutBom(QByteArrayView bytes)
{
    // An odd size can't be whole UTF-16 units. Empty input is turned away too, and so ends up as
    // ASCII in detect.
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return std::nullopt;
    const qsizetype pairs = bytes.size() / 2;
    qsizetype firstZero = 0, secondZero = 0;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        firstZero += bytes[i] == 0;
        secondZero += bytes[i + 1] == 0;
    }
    // One half must be zero in at least 40% of the pairs and the other in under 10%. For "Hi" as
    // 48 00 69 00 there are two pairs, with two zeros in second place and none in first, so it is
    // little-endian. Data that is all zeros fails both tests, as both halves are zero everywhere.
    const bool littleEndian = secondZero >= 0.4 * pairs && firstZero < 0.1 * pairs;
    const bool bigEndian = firstZero >= 0.4 * pairs && secondZero < 0.1 * pairs;
    if (!littleEndian && !bigEndian)
        return std::nullopt;
    return guess(
        littleEndian ? TextEncoding::utf16le : TextEncoding::utf16be,
        QStringLiteral("No byte order mark, but %1 byte of most pairs is zero, as in UTF-16 %2 text.")
            .arg(littleEndian ? QStringLiteral("every second") : QStringLiteral("every first"),
                 littleEndian ? QStringLiteral("LE") : QStringLiteral("BE")),
        readUtf16(bytes, 0, littleEndian));
}

// "... ICU's charset detector reads it as Shift_JIS (Japanese) with confidence 100 of 100."
EncodingGuess legacyGuess(QByteArrayView bytes, const LegacyCharsetMatch &match, const QString &why)
{
    // why has to be a clause with no full stop, since the sentence goes on after it.
    return guess(
        match.encoding,
        QStringLiteral("%1, and ICU's charset detector reads it as %2 (%3) with confidence %4 of 100.")
            .arg(why, textEncodings::label(match.encoding), legacyCharsets::language(match.encoding))
            .arg(match.confidence),
        legacyCharsets::decode(bytes, match.encoding));
}

bool isAscii(QByteArrayView bytes)
{
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    // Tests eight bytes at once: the mask picks the top bit of each, so the byte order of the
    // machine doesn't matter. memcpy allows reading from an address that isn't aligned. The second
    // loop takes the up to seven bytes that remain, and empty input counts as ASCII.
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; i < size; ++i) {
        if (quint8(data[i]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

QString textEncodings::label(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::ascii:
        return QStringLiteral("ASCII");
    case TextEncoding::utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::utf8Bom:
        return QStringLiteral("UTF-8 with BOM");
    case TextEncoding::utf16le:
        return QStringLiteral("UTF-16 LE");
    case TextEncoding::utf16be:
        return QStringLiteral("UTF-16 BE");
    case TextEncoding::utf32le:
        return QStringLiteral("UTF-32 LE");
    case TextEncoding::utf32be:
        return QStringLiteral("UTF-32 BE");
    case TextEncoding::windows1252:
        return QStringLiteral("Windows-1252 (Latin-1)");
    case TextEncoding::shiftJis:
        return QStringLiteral("Shift_JIS");
    case TextEncoding::eucJp:
        return QStringLiteral("EUC-JP");
    case TextEncoding::iso2022Jp:
        return QStringLiteral("ISO-2022-JP");
    case TextEncoding::gb18030:
        return QStringLiteral("GB18030");
    case TextEncoding::big5:
        return QStringLiteral("Big5");
    case TextEncoding::eucKr:
        return QStringLiteral("EUC-KR");
    case TextEncoding::windows1251:
        return QStringLiteral("Windows-1251");
    case TextEncoding::koi8r:
        return QStringLiteral("KOI8-R");
    }
    return QString();
}

// Reads each sequence in full and rebuilds its code point, so that wrong values are caught as well
// as wrong byte patterns. For E2 80 8B the lead gives 2, the next byte makes 0x80 and the last
// 0x200B, which is in range for three bytes.
std::optional<qsizetype> CharsetTools::firstInvalidUtf8(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const quint8 *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        // Runs of ASCII are skipped eight bytes at a time.
        if (i + 8 <= size) {
            quint64 word;
            std::memcpy(&word, data + i, 8);
            if (!(word & 0x8080808080808080ull)) {
                i += 8;
                continue;
            }
        }
        const quint8 lead = data[i];
        int length;
        // smallest is the lowest code point that needs this many bytes; anything below it was
        // written longer than allowed.
        char32_t value, smallest;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, value = lead & 0x1F, smallest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, value = lead & 0x0F, smallest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, value = lead & 0x07, smallest = 0x10000;
        } else {
            // Reached by a stray continuation byte (80 to BF), by C0 and C1, which could only
            // encode values that fit in one byte, and by F5 and above, which would go past
            // U+10FFFF.
            return i;
        }
        // A sequence cut off by the end of the data is invalid from its lead byte. The check also
        // keeps the loop below from reading past the end.
        if (i + length > size)
            return i;
        for (int k = 1; k < length; ++k) {
            const quint8 next = data[i + k];
            if ((next & 0xC0) != 0x80)
                return i;
            value = value << 6 | (next & 0x3F);
        }
        // Well-formed bytes can still hold a forbidden value: E0 80 80 gives 0, below 0x800; ED A0
        // 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000.
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return i;
        i += length;
    }
    return std::nullopt;
}

QString CharsetTools::decodeWindows1252(QByteArrayView bytes)
{
    // Each byte becomes exactly one UTF-16 unit, so the size is known beforehand. Only 0x80 to
    // 0x9F need the table, as in 0x80 to U+20AC; other bytes equal their code point.
    QString text(bytes.size(), Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes) {
        const quint8 byte = quint8(c);
        *out++ = byte >= 0x80 && byte <= 0x9F ? windows1252High[byte - 0x80] : char16_t(byte);
    }
    return text;
}

EncodingGuess CharsetTools::detect(QByteArrayView bytes)
{
    // Must come before the UTF-16 LE test, because this mark begins with the same FF FE and would
    // be taken for that one. The price is that UTF-16 LE text whose first character is U+0000 is
    // read as UTF-32.
    if (startsWith(bytes, "\xFF\xFE\x00\x00", 4))
        return guess(TextEncoding::utf32le, QStringLiteral("Starts with the UTF-32 LE byte order mark."),
                     readUtf32(bytes, true));
    if (startsWith(bytes, "\x00\x00\xFE\xFF", 4))
        return guess(TextEncoding::utf32be, QStringLiteral("Starts with the UTF-32 BE byte order mark."),
                     readUtf32(bytes, false));
    if (startsWith(bytes, "\xEF\xBB\xBF", 3)) {
        // The mark is sliced off by hand, and the first flag keeps the decoder from removing a
        // second U+FEFF that follows it. Stateless makes an incomplete sequence at the end an
        // error now instead of holding it for a next call.
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
        return guess(TextEncoding::utf8Bom,
                     QStringLiteral("Starts with the UTF-8 byte order mark (EF BB BF)."),
                     decoder.decode(bytes.sliced(3)));
    }
    if (startsWith(bytes, "\xFF\xFE", 2))
        return guess(TextEncoding::utf16le, QStringLiteral("Starts with the UTF-16 LE byte order mark."),
                     readUtf16(bytes, 2, true));
    if (startsWith(bytes, "\xFE\xFF", 2))
        return guess(TextEncoding::utf16be, QStringLiteral("Starts with the UTF-16 BE byte order mark."),
                     readUtf16(bytes, 2, false));

    // Zero bytes are below 0x80 too, so unmarked UTF-16 of plain English text passes this test.
    // That is why the zero bytes are looked at before the answer can be ASCII.
    if (isAscii(bytes)) {
        if (std::optional<EncodingGuess> utf16 = utf16WithoutBom(bytes))
            return *std::move(utf16);
        // ISO-2022-JP is 7-bit: only its escape sequences tell it from ASCII.
        if (bytes.contains('\x1B')) {
            if (std::optional<LegacyCharsetMatch> match = legacyCharsets::detect(bytes, true))
                return legacyGuess(bytes, *match,
                                   QStringLiteral("Every byte is below 0x80, but it holds escape sequences"));
        }
        return guess(TextEncoding::ascii,
                     QStringLiteral("Every byte is below 0x80, so it reads the same in UTF-8 and Latin-1."),
                     QString::fromLatin1(bytes));
    }

    const std::optional<qsizetype> invalidAt = firstInvalidUtf8(bytes);
    if (!invalidAt)
        return guess(TextEncoding::utf8,
                     QStringLiteral("Valid UTF-8 with multi-byte characters and no byte order mark."),
                     QString::fromUtf8(bytes));

    // The same test as in the ASCII branch, for UTF-16 text that has some bytes of 0x80 or more.
    // "é" and a line feed, E9 00 0A 00, isn't valid UTF-8 and is recognised here.
    if (std::optional<EncodingGuess> utf16 = utf16WithoutBom(bytes))
        return *std::move(utf16);
    // Left without a full stop, because both endings below continue the sentence.
    QString reason = QStringLiteral("Not valid UTF-8");
    reason += QStringLiteral(" (first bad byte at offset %1)").arg(*invalidAt);
    if (std::optional<LegacyCharsetMatch> match = legacyCharsets::detect(bytes))
        return legacyGuess(bytes, *match, reason);
    reason += QStringLiteral(", so each byte is read as one Windows-1252 character. Could also be another "
                             "8-bit code page such as ISO 8859-2 or KOI8-R; only the bytes above 0x7F would "
                             "differ.");
    // The last resort can't fail, since every byte has a character in this decoding.
    return guess(TextEncoding::windows1252, reason, decodeWindows1252(bytes));
}

} // namespace dexaro
