/*
 * Both the left text and the diff are cut into lines that keep their breaks, then the diff is read
 * once from top to bottom. Lines before a hunk are copied, context and removed lines are compared
 * with the source, and added lines go straight to the output. What follows the last hunk is copied
 * at the end.
 */
#pragma once

// A small, strict reader of unified diffs for the tests: applies the hunks
// to the left text and fails loudly when a context or removed line does not
// match, so a wrong diff cannot pass by accident.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace testing {

// Lines with their breaks, as patch reads them.
inline QStringList splitKeepingBreaks(const QString &text)
{
    QStringList lines;
    qsizetype from = 0;
    // Only LF ends a line, and a last line without one is kept: "a\nb" gives "a\n" and "b".
    // Joining the list restores the text.
    while (from < text.size()) {
        const qsizetype newline = text.indexOf(QLatin1Char('\n'), from);
        const qsizetype end = newline < 0 ? text.size() : newline + 1;
        lines.append(text.mid(from, end - from));
        from = end;
    }
    return lines;
}

// The patched text, or nothing with `error` set.
inline std::optional<QString> applyUnified(const QString &left, const QString &diff, QString *error)
{
    const auto fail = [error](const QString &why) {
        *error = why;
        return std::optional<QString>();
    };
    // Equal texts have a diff without even a header.
    if (diff.isEmpty())
        return left;
    const QStringList source = splitKeepingBreaks(left);
    const QStringList patch = splitKeepingBreaks(diff);
    if (patch.size() < 2 || !patch[0].startsWith(QLatin1String("--- ")) ||
        !patch[1].startsWith(QLatin1String("+++ ")))
        return fail(QStringLiteral("no header"));
    QStringList out;
    qsizetype copied = 0; // lines of the source taken so far
    qsizetype p = 2;
    while (p < patch.size()) {
        const QString header = patch[p++];
        static const QRegularExpression hunk(
            QStringLiteral(R"(^@@ -(\d+)(?:,(\d+))? \+(\d+)(?:,(\d+))? @@\n$)"));
        const QRegularExpressionMatch m = hunk.match(header);
        if (!m.hasMatch())
            return fail(QStringLiteral("bad hunk header: ") + header);
        const qsizetype leftStart = m.captured(1).toLongLong();
        // A header leaves out a count of 1, so "-1" means one line.
        const qsizetype leftCount = m.captured(2).isEmpty() ? 1 : m.captured(2).toLongLong();
        const qsizetype rightCount = m.captured(4).isEmpty() ? 1 : m.captured(4).toLongLong();
        // Starts count from 1, but with a count of 0 the start names the line before the gap:
        // "-1,2" and "-0,0" both give 0.
        const qsizetype first = leftCount == 0 ? leftStart : leftStart - 1;
        // A smaller start would overlap lines already taken, and a larger one would run the copy
        // loop past the source.
        if (first < copied || first > source.size())
            return fail(QStringLiteral("hunk out of order: ") + header);
        while (copied < first)
            out.append(source[copied++]);
        qsizetype seenLeft = 0;
        qsizetype seenRight = 0;
        while (p < patch.size() && !patch[p].startsWith(QLatin1String("@@"))) {
            QString line = patch[p++];
            const QChar mark = line.at(0);
            line.remove(0, 1);
            // The marker speaks of the line just read: its LF belongs to the diff, not to the
            // text, and is cut off before comparing.
            if (p < patch.size() && patch[p] == QLatin1String("\\ No newline at end of file\n")) {
                line.chop(1);
                ++p;
            }
            if (mark == QLatin1Char(' ') || mark == QLatin1Char('-')) {
                if (copied >= source.size() || source[copied] != line)
                    return fail(QStringLiteral("mismatch at line %1").arg(copied + 1));
                ++copied;
                ++seenLeft;
            }
            if (mark == QLatin1Char(' ') || mark == QLatin1Char('+')) {
                out.append(line);
                ++seenRight;
            }
            if (mark != QLatin1Char(' ') && mark != QLatin1Char('-') && mark != QLatin1Char('+'))
                return fail(QStringLiteral("bad line: ") + line);
        }
        // Catches a hunk whose lines all match but whose header lies about how many there are.
        if (seenLeft != leftCount || seenRight != rightCount)
            return fail(QStringLiteral("counts differ from header: ") + header);
    }
    while (copied < source.size())
        out.append(source[copied++]);
    return out.join(QString());
}

} // namespace testing
