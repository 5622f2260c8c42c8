/*
 * Gives each character filter its label, its test and its message for an empty list. The switches
 * have no default branch, so a compiler that warns about unhandled enumerators can point out a
 * filter added later.
 */
#include "ui/charset_view/CharFilter.h"

namespace dexaro::charFilters {

QString label(CharFilter filter)
{
    switch (filter) {
    case CharFilter::all:
        return QStringLiteral("All");
    case CharFilter::nonAscii:
        return QStringLiteral("Non-ASCII");
    case CharFilter::unusual:
        return QStringLiteral("Hidden & unusual");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

bool accepts(CharFilter filter, const CharInfo &info)
{
    switch (filter) {
    case CharFilter::all:
        return true;
    case CharFilter::nonAscii:
        // ASCII ends at 127, so é (233) passes.
        return info.codePoint >= 128;
    case CharFilter::unusual:
        return charKinds::isUnusual(info.kind);
    }
    return true;
}

QString emptyHint(CharFilter filter)
{
    switch (filter) {
    case CharFilter::unusual:
        return QStringLiteral("No hidden or unusual characters.");
    case CharFilter::nonAscii:
        return QStringLiteral("Every character is ASCII.");
    case CharFilter::all:
        break;
    }
    return QStringLiteral("Each character of the text appears here.");
}

} // namespace dexaro::charFilters
