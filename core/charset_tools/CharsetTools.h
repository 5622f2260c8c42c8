#pragma once

#include "core/charset_tools/CharKind.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace dexaro {

// One character of a text.
struct CharInfo
{
    qint32 offset = 0;      // UTF-16 index in the text
    char32_t codePoint = 0; // for a lone surrogate, the code unit itself
    CharKind kind = CharKind::ascii;

    QString name() const { return charKinds::name(codePoint); }
    // "U+" and at least four upper-case hex digits.
    QString notation() const;
    // The UTF-8 bytes (U+FFFD's for a lone surrogate) as "E2 80 8B".
    QString utf8Hex() const;
    // The glyph that stands for the character in a list.
    QString display() const;
};

struct CharSummary
{
    qsizetype count = 0;
    qsizetype utf8Bytes = 0;
    qsizetype nonAscii = 0;
    QList<QPair<CharKind, qsizetype>> byKind; // in order of first occurrence

    qsizetype unusual() const;
};

enum class TextEncoding {
    ascii,
    utf8,
    utf8Bom,
    utf16le,
    utf16be,
    utf32le,
    utf32be,
    windows1252,
    // Legacy charsets recognised by ICU's charset detector.
    shiftJis,
    eucJp,
    iso2022Jp,
    gb18030,
    big5,
    eucKr,
    windows1251,
    koi8r,
};

namespace textEncodings {
QString label(TextEncoding encoding);
}

// The guessed encoding of a file, with the file's text decoded by it.
struct EncodingGuess
{
    TextEncoding encoding = TextEncoding::ascii;
    QString reason;
    QString text;
    QString lineEndings;
};

class CharsetTools
{
public:
    static QList<CharInfo> inspect(const QString &text);
    static CharSummary summarize(const QList<CharInfo> &chars);

    // Guesses the text encoding of a file's bytes. Never fails.
    static EncodingGuess detect(QByteArrayView bytes);
    // Offset of the lead byte of the first invalid UTF-8 sequence.
    static std::optional<qsizetype> firstInvalidUtf8(QByteArrayView bytes);
    static QString decodeWindows1252(QByteArrayView bytes);
    // "none", "LF", "CRLF", "CR" or "mixed (12 LF, 3 CRLF)".
    static QString lineEndings(QStringView text);
};

} // namespace dexaro
