#pragma once

#include <QString>

namespace dexaro {

// What is being percent-encoded.
enum class UrlScope {
    component, // a single component: every reserved character is encoded
    fullUrl,   // a whole address: the characters that structure it stay
};

class UrlTools
{
public:
    // Percent-encodes the UTF-8 bytes of the text with upper-case hex digits.
    static QString encode(const QString &text, UrlScope scope);
    // Replaces "%XX" escapes by their bytes and reads the result as UTF-8.
    // With plusAsSpace, every "+" is a space first. Throws ToolException for
    // non-ASCII input, broken escapes or bytes that are not UTF-8.
    static QString decode(const QString &text, bool plusAsSpace);
};

} // namespace dexaro
