/*
 * Walks the text with a cursor that only moves forward and copies the running line and column out
 * at each offset.
 */
#include "core/regex_tools/TextPositions.h"

#include <algorithm>

namespace dexaro {

QList<TextPosition> textPositions(QStringView text, const QList<qsizetype> &offsets)
{
    QList<TextPosition> positions;
    positions.reserve(offsets.size());
    qsizetype at = 0;
    TextPosition position;
    for (const qsizetype wanted : offsets) {
        // The lower bound keeps the cursor from moving back, so an offset smaller than its
        // predecessor repeats that position.
        const qsizetype target = std::clamp<qsizetype>(wanted, at, text.size());
        while (at < target) {
            const char16_t unit = text.at(at).unicode();
            if (unit == u'\n' || (unit == u'\r' && (at + 1 == text.size() || text.at(at + 1) != u'\n'))) {
                ++position.line;
                position.column = 1;
                ++at;
                continue;
            }
            ++position.column;
            // A pair counts once; an offset between its halves still counts it.
            if (QChar::isHighSurrogate(unit) && at + 1 < target && text.at(at + 1).isLowSurrogate())
                ++at;
            ++at;
        }
        positions.append(position);
    }
    return positions;
}

} // namespace dexaro
