/*
 * Colours text one block at a time in two passes: token foregrounds first, then match backgrounds
 * merged over them. Both passes compare offsets into the field's whole text and subtract the
 * block's start only when setting formats. The block state carries a hash of the token colouring,
 * which tells QSyntaxHighlighter whether the next block must be redone.
 */
#include "ui/kit/editor/FieldHighlighter.h"

#include "app/theme/Palette.h"
#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/HighlightController.h"
#include "ui/kit/editor/SyntaxController.h"

#include <QHash>

#include <algorithm>

namespace dexaro {

FieldHighlighter::FieldHighlighter(CodeField *field)
    : QSyntaxHighlighter(field->document())
    , m_field(field)
{}

void FieldHighlighter::highlightBlock(const QString &blockText)
{
    const QTextBlock block = currentBlock();
    const qsizetype start = block.position();
    const qsizetype end = start + blockText.size();
    if (m_field->isComposing()) {
        setCurrentBlockState(0);
        return;
    }
    const QString &text = m_field->documentText();
    colourTokens(start, end, text);
    markHighlights(start, end, text);
}

void FieldHighlighter::colourTokens(qsizetype blockStart, qsizetype blockEnd, const QString &text)
{
    const std::optional<TokenList> tokens = m_field->syntax()->tokensFor(text);
    size_t signature = 0;
    if (tokens) {
        const Palette &palette = Palette::current();
        // Tokens are flat triples of start, end and kind. Each is clipped to the block: for a
        // block at 10 to 20, a token at 8 to 14 formats 4 units from 0.
        for (qsizetype i = firstTokenEndingAfter(*tokens, blockStart); i * 3 < tokens->size(); ++i) {
            const qsizetype tokenStart = std::max<qsizetype>(tokens->at(i * 3), blockStart);
            const qsizetype tokenEnd = std::min<qsizetype>(tokens->at(i * 3 + 1), blockEnd);
            // Stopping here relies on the tokens being sorted by start.
            if (tokens->at(i * 3) >= blockEnd)
                break;
            if (tokenEnd <= tokenStart)
                continue;
            QTextCharFormat format;
            format.setForeground(tokenColor(palette, tokens->at(i * 3 + 2)));
            setFormat(int(tokenStart - blockStart), int(tokenEnd - tokenStart), format);
            // Offsets relative to the block keep the signature unchanged when text above merely
            // shifts the block.
            signature =
                qHashMulti(signature, tokenStart - blockStart, tokenEnd - tokenStart, tokens->at(i * 3 + 2));
        }
    }
    // A block whose colouring changed makes the next block recolour too, so
    // an edit that opens a string recolours everything after it.
    setCurrentBlockState(int(signature & 0x7fffffff));
}

void FieldHighlighter::markHighlights(qsizetype blockStart, qsizetype blockEnd, const QString &text)
{
    const HighlightController *highlights = m_field->highlights();
    const QList<HighlightRange> &ranges = highlights->drawable();
    if (ranges.isEmpty())
        return;
    // Whether the ranges belong to this text, decided once per text and set of ranges.
    const auto key = std::make_tuple(text.constData(), text.size(), highlights->generation());
    // The full comparison below can cost a pass over the whole text, so its result is kept for the
    // following blocks.
    if (key != m_matchKey) {
        const QString &stored = highlights->text();
        m_matchKey = key;
        m_matches =
            (stored.constData() == text.constData() && stored.size() == text.size()) || stored == text;
    }
    if (!m_matches)
        return;
    const QColor background = Palette::current().matchHighlight;
    // A binary search works because drawable ranges are ordered and don't overlap, so their ends
    // ascend too.
    auto it = std::partition_point(ranges.begin(), ranges.end(), [blockStart](const HighlightRange &range) {
        return range.end <= blockStart;
    });
    for (; it != ranges.end() && it->start < blockEnd; ++it) {
        const qsizetype from = std::max(it->start, blockStart) - blockStart;
        const qsizetype to = std::min(it->end, blockEnd) - blockStart;
        // Merging unit by unit keeps each one's token foreground; one setFormat over the whole
        // match would replace it.
        for (qsizetype i = from; i < to; ++i) {
            QTextCharFormat merged = format(int(i));
            merged.setBackground(background);
            setFormat(int(i), 1, merged);
        }
    }
}

} // namespace dexaro
