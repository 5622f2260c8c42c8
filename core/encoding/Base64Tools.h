#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace dexaro {

// Base64 encoding (standard or URL-safe alphabet) and lenient decoding.
// Shared by the Base64 page, the JWT decoder and the image tools.
class Base64Tools
{
public:
    // Standard alphabet with "=" padding; with urlSafe, "-" and "_" replace
    // "+" and "/" and the padding is left out.
    static QString encode(QByteArrayView bytes, bool urlSafe = false);
    static QString encodeText(const QString &text, bool urlSafe = false);
    // The same as encode, as ASCII bytes (no conversion to UTF-16).
    static QByteArray encodeToBytes(QByteArrayView bytes, bool urlSafe = false);

    // Accepts white space anywhere, a data-URI prefix, either alphabet and
    // missing padding. Returns nothing when the text is not Base64; never throws.
    static std::optional<QByteArray> decode(const QString &text);
    // The same for ASCII bytes (any byte above 0x7F makes the input invalid).
    // The text is cleaned in place: pass it by move to save a copy.
    static std::optional<QByteArray> decodeBytes(QByteArray text);

    // decode, then UTF-8. Throws ToolException with a user-facing message when
    // the input is not Base64 or the bytes are not UTF-8 text.
    static QString decodeText(const QString &text);
};

// Decodes Base64 that arrives in pieces, with the same leniency as
// Base64Tools::decodeBytes, so a large file never has to be held whole.
class Base64StreamDecoder
{
public:
    // The bytes decodable so far, or nothing once the input is not Base64.
    std::optional<QByteArray> feed(QByteArrayView piece);
    // The last bytes, or nothing when the whole input was not Base64.
    std::optional<QByteArray> finish();

private:
    enum class Prefix { undecided, skipping, none };
    QByteArray m_pending; // cleaned text not yet decoded
    Prefix m_prefix = Prefix::undecided;
    bool m_failed = false;
};

} // namespace dexaro
