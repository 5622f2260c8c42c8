#pragma once

#include "core/charset_tools/CharsetTools.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace dexaro {

// A legacy (pre-Unicode) charset recognised by ICU's charset detector.
struct LegacyCharsetMatch
{
    TextEncoding encoding = TextEncoding::windows1252;
    int confidence = 0; // ICU's 0-100 score of the winning answer
};

namespace legacyCharsets {

// Multi-byte East Asian charsets: genuine text of a dozen characters or more
// scores 100, while random high bytes never passed 59 in our measurements.
inline constexpr int multiByteConfidence = 80;
// ISO-2022-JP is told by its escape sequences alone: ICU gives 60 for one
// valid sequence, more for each further one, and far less as soon as a
// foreign escape (a terminal colour code) appears among them.
inline constexpr int escapeSequenceConfidence = 60;
// Cyrillic code pages are judged by letter trigrams, whose score is low and
// noisy on short texts (a Russian sentence scores 30-80); Latin-1 text with
// 8 or more bytes above 0x7F never made them the detector's first answer.
inline constexpr int singleByteConfidence = 30;
inline constexpr int singleByteMinimumHighBytes = 8;

// ICU's first answer for the bytes, when it is one of the legacy charsets we
// accept and its confidence passes the bar of its kind. With asciiOnly, only
// the 7-bit ISO-2022-JP is considered.
std::optional<LegacyCharsetMatch> detect(QByteArrayView bytes, bool asciiOnly = false);

// The bytes decoded by ICU's converter for the charset; bytes the charset
// cannot map become U+FFFD.
QString decode(QByteArrayView bytes, TextEncoding encoding);

// ICU's name of the charset ("Shift_JIS"), and the language it is used for.
const char *icuName(TextEncoding encoding);
QString language(TextEncoding encoding);

} // namespace legacyCharsets
} // namespace dexaro
