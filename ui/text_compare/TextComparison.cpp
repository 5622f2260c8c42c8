/*
 * Compares two texts and packs the diff and its rows into one shared, read-only object.
 */
#include "ui/text_compare/TextComparison.h"

namespace dexaro {

std::shared_ptr<const TextComparison> TextComparison::of(const QString &left, const QString &right,
                                                         const TextDiffOptions &options)
{
    auto comparison = std::make_shared<TextComparison>();
    comparison->diff = TextDiff::compare(left, right, options);
    // Built from the stored diff, so diff must be set first.
    comparison->rows = DiffRows(comparison->diff);
    return comparison;
}

} // namespace dexaro
