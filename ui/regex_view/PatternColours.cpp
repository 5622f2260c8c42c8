/*
 * Turns a regex pattern into text format ranges for an input field. The pattern is tokenized under
 * the given flags, each token that has a colour becomes a range or lengthens the one before it,
 * and the bracket pair at the cursor and the error spot are appended last. The list is built anew
 * on each call, and no state is kept between calls.
 */
#include "ui/regex_view/PatternColours.h"

#include "app/theme/Palette.h"
#include "core/regex_tools/PatternTokens.h"
#include "ui/kit/components/KitStyle.h"

namespace dexaro {
namespace {

QColor tokenColour(PatternTokenKind kind, const Palette &palette)
{
    switch (kind) {
    case PatternTokenKind::group:
        return palette.syntaxKeyword;
    case PatternTokenKind::characterClass:
    case PatternTokenKind::classOperator:
        return palette.syntaxKey;
    case PatternTokenKind::quantifier:
        return palette.syntaxNumber;
    case PatternTokenKind::escape:
        return palette.syntaxString;
    case PatternTokenKind::backReference:
        return palette.jwtHeader;
    case PatternTokenKind::anchor:
        return palette.success;
    case PatternTokenKind::alternation:
        return palette.accent;
    case PatternTokenKind::invalid:
        return palette.danger;
    case PatternTokenKind::literal:
        break;
    }
    // An invalid colour, which tells patternFormats() to leave the token in the field's own text
    // colour.
    return {};
}

void add(QList<QTextLayout::FormatRange> &formats, qsizetype start, qsizetype length,
         const QTextCharFormat &format)
{
    QTextLayout::FormatRange range;
    // FormatRange counts in int, hence the narrowing from qsizetype.
    range.start = int(start);
    range.length = int(length);
    range.format = format;
    formats.append(range);
}

} // namespace

QList<QTextLayout::FormatRange> patternFormats(const QString &pattern, RegexFlags flags, int cursor,
                                               const std::optional<PatternErrorSpot> &error,
                                               const Palette &palette)
{
    const PatternTokens tokens = PatternTokens::tokenize(pattern, flags.unicode, flags.unicodeSets);
    QList<QTextLayout::FormatRange> formats;
    for (const PatternToken &token : tokens.tokens()) {
        const QColor colour = tokenColour(token.kind, palette);
        if (!colour.isValid())
            continue;
        QTextCharFormat format;
        format.setForeground(colour);
        // The check for a group above 0 also keeps the subtraction from going negative and
        // wrapping in size_t. Group 1 takes tint 0.
        if (token.group > 0 && token.kind == PatternTokenKind::group)
            format.setBackground(palette.groupTints[size_t(token.group - 1) % palette.groupTints.size()]);
        // Runs of one colour (a class's members) as one range: fewer ranges
        // keep the field quick with long patterns.
        if (!formats.isEmpty() && formats.last().start + formats.last().length == token.start &&
            formats.last().format == format)
            formats.last().length += int(token.end - token.start);
        else
            add(formats, token.start, token.end - token.start, format);
    }

    // Later ranges win where they overlap: the bracket pair, then the error.
    if (const std::optional<PatternBracket> pair = tokens.bracketAt(cursor)) {
        // A negative position stands for a bracket that isn't there. The one that exists is then
        // marked alone, in the danger colour instead of the accent.
        const bool balanced = pair->open >= 0 && pair->close >= 0;
        QTextCharFormat format;
        format.setBackground(kitstyle::withAlpha(balanced ? palette.accent : palette.danger, 0.3));
        format.setFontWeight(QFont::Bold);
        for (const qsizetype position : {pair->open, pair->close}) {
            if (position >= 0)
                add(formats, position, 1, format);
        }
    }
    // end is exclusive, so in a pattern of 5 characters an end of 5 still fits and 6 drops the
    // underline.
    if (error && error->end <= pattern.size()) {
        QTextCharFormat format;
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(palette.danger);
        format.setBackground(kitstyle::withAlpha(palette.danger, 0.18));
        add(formats, error->start, error->end - error->start, format);
    }
    return formats;
}

} // namespace dexaro
