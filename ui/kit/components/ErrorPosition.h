#pragma once

#include <QString>

#include <optional>

namespace dexaro {

class TextDocument;

// Where a parse error message says the error is: "... at line 3, column 7"
// (1-based; lines end at LF, columns count code points, as the parsers
// write them).
struct ErrorPosition
{
    qsizetype line = 1;
    qsizetype column = 1;

    // The position at the end of `message`, or nothing.
    static std::optional<ErrorPosition> find(const QString &message);
    // The offset of the position in `document`, clamped to the text.
    qsizetype offsetIn(const TextDocument &document) const;
};

} // namespace dexaro
