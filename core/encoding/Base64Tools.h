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
    static QString encode(const QByteArray &bytes, bool urlSafe = false);
    static QString encodeText(const QString &text, bool urlSafe = false);
    // The same as encode, as ASCII bytes (no conversion to UTF-16).
    static QByteArray encodeToBytes(const QByteArray &bytes, bool urlSafe = false);

    // Accepts white space anywhere, a data-URI prefix, either alphabet and
    // missing padding. Returns nothing when the text is not Base64; never throws.
    static std::optional<QByteArray> decode(const QString &text);
    // The same for ASCII bytes (any byte above 0x7F makes the input invalid).
    static std::optional<QByteArray> decodeBytes(const QByteArray &text);

    // decode, then UTF-8. Throws ToolException with a user-facing message when
    // the input is not Base64 or the bytes are not UTF-8 text.
    static QString decodeText(const QString &text);
};

} // namespace dexaro
