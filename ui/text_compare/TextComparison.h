#pragma once

#include "core/text_diff/TextDiff.h"
#include "ui/text_compare/DiffRows.h"

#include <memory>

namespace dexaro {

// What the worker hands the page: the line differences and their rows,
// both built off the UI thread. Shared, never copied.
struct TextComparison
{
    TextDiffResult diff;
    DiffRows rows;

    static std::shared_ptr<const TextComparison> of(const QString &left, const QString &right,
                                                    const TextDiffOptions &options);
};

using TextComparisonPtr = std::shared_ptr<const TextComparison>;

} // namespace dexaro
