/*
 * Percent-encodes text and decodes it again, working on UTF-8 bytes in both directions. Encoding
 * looks each byte up in keptBytes under the bit of the chosen scope; decoding gathers raw bytes
 * and checks them as UTF-8 only at the end.
 */
#include "core/encoding/UrlTools.h"

#include "core/encoding/StrictUtf8.h"
#include "core/errors/ToolException.h"

#include <array>

namespace dexaro {

namespace {

// Bytes kept as they are: bit 0 for a component, bit 1 for a full URL.
constexpr std::array<quint8, 128> keptBytes = [] {
    std::array<quint8, 128> table{};
    for (char c = 'a'; c <= 'z'; ++c)
        table[c] = 3;
    for (char c = 'A'; c <= 'Z'; ++c)
        table[c] = 3;
    for (char c = '0'; c <= '9'; ++c)
        table[c] = 3;
    for (const char c : std::string_view("-_.!~*'()"))
        table[c] = 3;
    // These stay only in a full URL: '&' becomes "%26" in a component. '%' is in neither set, so
    // encoding "%20" gives "%2520".
    for (const char c : std::string_view(";,/?:@&=+$#"))
        table[c] = 2;
    return table;
}();

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

[[noreturn]] void throwInvalid()
{
    throw ToolException(QStringLiteral("Input contains an invalid percent-encoded sequence."));
}

} // namespace

QString UrlTools::encode(const QString &text, UrlScope scope)
{
    static constexpr char16_t hexDigits[] = u"0123456789ABCDEF";
    const quint8 mask = scope == UrlScope::component ? 1 : 2;
    const QByteArray bytes = text.toUtf8();
    QString encoded;
    encoded.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = quint8(c);
        // The range test must come first, as the table has only 128 entries.
        if (byte < 0x80 && (keptBytes[byte] & mask)) {
            encoded.append(QChar(char16_t(byte)));
        } else {
            const char16_t escape[] = {u'%', hexDigits[byte >> 4], hexDigits[byte & 15]};
            encoded.append(QStringView(escape, 3));
        }
    }
    return encoded;
}

QString UrlTools::decode(const QString &text, bool plusAsSpace)
{
    // A character may span several escapes ("%C3%A9" is one letter), so bytes are collected before
    // being read as UTF-8.
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7F)
            throwInvalid();
        if (c == u'%') {
            // The bounds test covers both digits, and the second is read only if the first was
            // valid; a text ending in "%4" is therefore rejected without reading past its end.
            const int high = i + 2 < text.size() ? hexValue(text[i + 1].unicode()) : -1;
            const int low = high >= 0 ? hexValue(text[i + 2].unicode()) : -1;
            if (low < 0)
                throwInvalid();
            bytes.append(char(high * 16 + low));
            i += 2;
        } else {
            // Only a literal "+" turns into a space; "%2B" (2 * 16 + 11 = 43) takes the branch
            // above and stays a plus.
            bytes.append(plusAsSpace && c == u'+' ? ' ' : char(c));
        }
    }
    std::optional<QString> decoded = decodeStrictUtf8(bytes);
    if (!decoded)
        throwInvalid();
    return *std::move(decoded);
}

} // namespace dexaro
