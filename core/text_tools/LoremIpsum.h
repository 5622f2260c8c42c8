#pragma once

#include <QRandomGenerator>
#include <QString>

namespace dexaro {

enum class LoremUnit { paragraphs, sentences, words };

// "Paragraphs", "Sentences", "Words".
QString label(LoremUnit unit);

// Pseudo-Latin filler text.
class LoremIpsum
{
public:
    // `count` units (a negative count is taken as 0); the first sentence is
    // the classic "Lorem ipsum dolor sit amet, ..." when `startWithLorem`.
    // Words mode gives lower-case words only, with no capital and no full stop.
    static QString generate(LoremUnit unit, int count, bool startWithLorem);

    // The same from a given generator, for reproducible output.
    static QString generate(LoremUnit unit, int count, bool startWithLorem, QRandomGenerator &random);

    static const QString &classicSentence();
};

} // namespace dexaro
