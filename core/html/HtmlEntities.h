#pragma once

#include <QString>

namespace dexaro {

// HTML character references: encoding text for HTML and decoding references
// the way a browser decodes them in text content.
class HtmlEntities
{
public:
    enum class EncodeScope {
        special,  // only & < > " '
        nonAscii, // those and every character outside ASCII
    };

    // & < > " ' become &amp; &lt; &gt; &quot; &#39;. With `nonAscii`, every
    // character from U+00A0 up becomes its named reference where HTML has
    // one (the shortest name) and a hexadecimal reference otherwise. The C1
    // controls stay as they are (HTML reads their references as windows-1252),
    // and a lone surrogate, which HTML cannot carry, becomes &#xFFFD;.
    static QString encode(QStringView text, EncodeScope scope);

    // Decodes every named reference of HTML (also the legacy names written
    // without ";", taking the longest name that matches, as "&notit;" → "¬it;")
    // and every numeric reference: 0, surrogates and values above U+10FFFF
    // become U+FFFD, 0x80–0x9F are read as windows-1252 where HTML says so,
    // and noncharacters and other controls are kept. An "&" that starts no
    // reference stays as it is. These are the rules of text content: inside
    // an attribute value, HTML would keep "&not=" and "&notx" undecoded.
    static QString decode(QStringView text);
};

} // namespace dexaro
