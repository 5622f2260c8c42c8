#pragma once

#include <QString>

namespace dexaro::text_stats {

// Figures of the word counter. Words, sentences and characters follow the
// Unicode rules: letters, digits and marks of any script form words, and a
// character is a user-perceived character (an extended grapheme cluster).
struct TextStats
{
    qint64 words = 0;
    qint64 characters = 0;
    qint64 charactersNoSpaces = 0;
    qint64 lines = 0;
    qint64 sentences = 0;
    qint64 paragraphs = 0;
    qint64 bytes = 0; // length of the UTF-8 encoding

    static TextStats of(const QString &text);

    bool operator==(const TextStats &) const = default;
};

// "< 1 min" for a short text, otherwise minutes at 200 words per minute,
// rounded half away from zero, as "N min".
QString readingTime(qint64 words);

} // namespace dexaro::text_stats
