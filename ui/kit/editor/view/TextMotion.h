#pragma once

#include <QtGlobal>

namespace dexaro {

class TextDocument;

// Where the caret goes, computed on the document through small slices, so
// moving costs the same in a short line and in a 1,000,000-unit one.
namespace motion {

// The next and previous caret positions: grapheme clusters, with CRLF one step.
qsizetype nextPosition(const TextDocument &doc, qsizetype pos);
qsizetype previousPosition(const TextDocument &doc, qsizetype pos);

// What Backspace removes before `pos`: one code point (a surrogate pair or
// CRLF counts as one).
qsizetype previousCodePoint(const TextDocument &doc, qsizetype pos);

// Word moves: Ctrl+Right stops after the next word or run of punctuation,
// Ctrl+Left at the start of the previous one; a line break is a stop.
qsizetype nextWordEnd(const TextDocument &doc, qsizetype pos);
qsizetype previousWordStart(const TextDocument &doc, qsizetype pos);

// The word (or run of spaces or punctuation) around `pos`, as double-click selects it.
struct Range
{
    qsizetype start = 0;
    qsizetype end = 0;
};
Range wordAt(const TextDocument &doc, qsizetype pos);

// The end of the indentation of the line holding `pos` (first unit that is
// neither space nor tab, or the line's end).
qsizetype indentEnd(const TextDocument &doc, qsizetype line);

} // namespace motion
} // namespace dexaro
