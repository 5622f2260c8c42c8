#pragma once

#include "core/text_diff/TextDiff.h"

#include <QString>

namespace dexaro {

// Writes line differences in the unified format that patch applies:
// "--- " and "+++ " header lines, then hunks headed "@@ -a,b +c,d @@"
// with `context` equal lines around each change (hunks that would overlap
// or touch are joined), " ", "-" and "+" before each line, and
// "\ No newline at end of file" after a last line that lacks its break.
// Equal lines are written as the left text has them.
struct UnifiedDiff
{
    static constexpr int defaultContext = 3;

    // Nothing for equal texts. The names may carry a tab and a time stamp.
    static QString format(const TextDiffResult &diff, const QString &leftName, const QString &rightName,
                          int context = defaultContext);
};

} // namespace dexaro
