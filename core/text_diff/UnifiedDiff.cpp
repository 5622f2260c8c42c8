/*
 * Turns the blocks of a line diff into hunks of text. Neighbouring blocks are first grouped, then
 * the group's ranges are computed for the header, and last its lines are written in order: context
 * and removals from the left text, additions from the right. The header counts and the lines
 * written must agree, so both use the same clipped context.
 */
#include "core/text_diff/UnifiedDiff.h"

namespace dexaro {
namespace {

const QLatin1StringView noNewline("\\ No newline at end of file\n");

void appendLine(QString &out, QChar mark, const TextLines &lines, qsizetype line)
{
    out += mark;
    out += lines.whole(line);
    // The line already carries its own break if it has one. Without one, a break is added so that
    // the marker starts on a new line.
    if (lines.lineBreak(line) == LineBreak::none) {
        out += QLatin1Char('\n');
        out += noNewline;
    }
}

// "a,b", or "a" for one line; an empty range names the line before it.
QString range(qsizetype start, qsizetype count)
{
    // The start is 0-based and the output 1-based: from 4, one line gives "5", two give "5,2" and
    // none gives "4,0".
    if (count == 1)
        return QString::number(start + 1);
    return QString::number(count == 0 ? start : start + 1) + QLatin1Char(',') + QString::number(count);
}

} // namespace

QString UnifiedDiff::format(const TextDiffResult &diff, const QString &leftName, const QString &rightName,
                            int context)
{
    if (diff.blocks.isEmpty())
        return {};
    context = std::max(context, 0);
    QString out;
    out += QLatin1String("--- ") + leftName + QLatin1Char('\n');
    out += QLatin1String("+++ ") + rightName + QLatin1Char('\n');

    const qsizetype n = diff.left.count();
    const qsizetype blocks = diff.blocks.size();
    for (qsizetype first = 0; first < blocks;) {
        // The blocks whose context would touch go into one hunk.
        qsizetype last = first;
        // With a context of 3, blocks 6 equal lines apart share a hunk and blocks 7 apart do not.
        // Measuring on the left is enough, because equal runs have the same length on both sides.
        while (last + 1 < blocks &&
               diff.blocks[last + 1].leftStart - diff.blocks[last].leftEnd() <= 2 * qsizetype(context))
            ++last;
        const DiffBlock &opening = diff.blocks[first];
        const DiffBlock &closing = diff.blocks[last];
        // Context is clipped at the start and end of the text. The lines around a block are equal
        // on both sides, so the same two numbers serve the right side as well.
        const qsizetype before = std::min<qsizetype>(context, opening.leftStart);
        const qsizetype after = std::min<qsizetype>(context, n - closing.leftEnd());
        const qsizetype leftStart = opening.leftStart - before;
        const qsizetype rightStart = opening.rightStart - before;
        const qsizetype leftCount = closing.leftEnd() + after - leftStart;
        const qsizetype rightCount = closing.rightEnd() + after - rightStart;
        out += QLatin1String("@@ -") + range(leftStart, leftCount) + QLatin1String(" +") +
               range(rightStart, rightCount) + QLatin1String(" @@\n");

        qsizetype line = leftStart;
        for (qsizetype k = first; k <= last; ++k) {
            const DiffBlock &block = diff.blocks[k];
            for (; line < block.leftStart; ++line)
                appendLine(out, QLatin1Char(' '), diff.left, line);
            for (qsizetype i = block.leftStart; i < block.leftEnd(); ++i)
                appendLine(out, QLatin1Char('-'), diff.left, i);
            for (qsizetype i = block.rightStart; i < block.rightEnd(); ++i)
                appendLine(out, QLatin1Char('+'), diff.right, i);
            // Continues after the removed lines, so that the next context run starts behind the
            // block.
            line = block.leftEnd();
        }
        for (; line < closing.leftEnd() + after; ++line)
            appendLine(out, QLatin1Char(' '), diff.left, line);
        first = last + 1;
    }
    return out;
}

} // namespace dexaro
