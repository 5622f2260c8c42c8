#include "ui/kit/components/ErrorPosition.h"

#include "ui/kit/editor/TextDocument.h"

#include <QRegularExpression>

namespace dexaro {

std::optional<ErrorPosition> ErrorPosition::find(const QString &message)
{
    static const QRegularExpression pattern(QStringLiteral("at line (\\d+), column (\\d+)\\.?$"));
    const QRegularExpressionMatch match = pattern.match(message);
    if (!match.hasMatch())
        return std::nullopt;
    bool lineOk = false;
    bool columnOk = false;
    const qsizetype line = match.captured(1).toLongLong(&lineOk);
    const qsizetype column = match.captured(2).toLongLong(&columnOk);
    if (!lineOk || !columnOk || line < 1 || column < 1)
        return std::nullopt;
    return ErrorPosition{line, column};
}

qsizetype ErrorPosition::offsetIn(const TextDocument &document) const
{
    // Walks the text as the parsers count: a new line after each LF, a
    // column per code point (a surrogate pair is one).
    qsizetype offset = 0;
    qsizetype currentLine = 1;
    qsizetype currentColumn = 1;
    qsizetype found = -1;
    document.forEachChunk(0, document.length(), [&](QStringView piece) {
        for (const QChar c : piece) {
            if (currentLine == line && currentColumn == column) {
                found = offset;
                return false;
            }
            if (currentLine > line) {
                found = offset - 1; // the column was past the end of its line
                return false;
            }
            if (c == u'\n') {
                ++currentLine;
                currentColumn = 1;
            } else if (!c.isLowSurrogate()) {
                ++currentColumn;
            }
            ++offset;
        }
        return true;
    });
    return found >= 0 ? found : document.length();
}

} // namespace dexaro
