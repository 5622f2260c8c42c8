/*
 * Tests the diff on three levels: the raw edit script of MyersDiff, the blocks and inline ranges
 * of TextDiff, and the printed form of UnifiedDiff. Fixed rows pin exact output, while random
 * rounds check properties instead: a diff applied to the left text must give the right text, and a
 * script must be valid and, on small inputs, as short as possible. The generators draw from a
 * QRandomGenerator with a fixed seed that is handed on by reference, so adding or moving a draw
 * changes all the data after it.
 */
#include "UnifiedApplier.h"

#include "core/text_diff/MyersDiff.h"
#include "core/text_diff/TextDiff.h"
#include "core/text_diff/UnifiedDiff.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace dexaro;

// Lets the options travel in a QVariant, which is how Qt Test stores the cells of a data row.
Q_DECLARE_METATYPE(TextDiffOptions)

namespace {

// The fixed names L and R produce the "--- L" and "+++ R" lines that the expected rows spell out.
QString unified(const QString &left, const QString &right, const TextDiffOptions &options = {})
{
    return UnifiedDiff::format(TextDiff::compare(left, right, options), QStringLiteral("L"),
                               QStringLiteral("R"));
}

// The braces fill the options by position. Rows pass 0 or 1 in the same order: white space, case,
// line endings.
TextDiffOptions withOptions(bool whitespace, bool caseToo, bool endings)
{
    return {whitespace, caseToo, endings};
}

QString numbered(int from, int to)
{
    // Both ends are included and every line gets a break, so a line can be replaced by searching
    // for its number between two breaks.
    QString text;
    for (int i = from; i <= to; ++i)
        text += QString::number(i) + QLatin1Char('\n');
    return text;
}

// Length of a longest common subsequence, the slow and obvious way.
qsizetype lcsLength(const std::vector<int> &a, const std::vector<int> &b)
{
    // Cell i, j holds the answer for the first i elements of a and the first j of b. The extra row
    // and column of zeros stand for empty prefixes and keep i - 1 and j - 1 in range. Time and
    // memory grow with the product of the lengths, so this suits short inputs only.
    std::vector<std::vector<qsizetype>> table(a.size() + 1, std::vector<qsizetype>(b.size() + 1, 0));
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
            table[i][j] =
                a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1 : std::max(table[i - 1][j], table[i][j - 1]);
    return table[a.size()][b.size()];
}

struct Script
{
    // Removed plus added elements, so replacing one element counts as two edits.
    qsizetype edits = 0;
    bool valid = true; // the kept elements pair up equal, in order
};

Script scriptOf(const std::vector<int> &a, const std::vector<int> &b, qsizetype costLimit)
{
    // The arrays start uninitialised, so the loops below rely on run writing false as well as true
    // for each element.
    std::unique_ptr<bool[]> removed(new bool[a.size() + 1]);
    std::unique_ptr<bool[]> added(new bool[b.size() + 1]);
    MyersDiff::run(a.data(), qsizetype(a.size()), b.data(), qsizetype(b.size()), removed.get(), added.get(),
                   costLimit);
    Script script;
    std::vector<int> keptA;
    std::vector<int> keptB;
    // push_back returns nothing, so the ", 0" gives both arms of the conditional a number.
    for (std::size_t i = 0; i < a.size(); ++i)
        removed[i] ? ++script.edits : (keptA.push_back(a[i]), 0);
    for (std::size_t j = 0; j < b.size(); ++j)
        added[j] ? ++script.edits : (keptB.push_back(b[j]), 0);
    // What is left on each side must be the same sequence. For {1,2,3} and {1,3,4}, dropping 2 and
    // adding 4 leaves {1,3} twice, with 2 edits.
    script.valid = keptA == keptB;
    return script;
}

std::vector<int> randomSequence(QRandomGenerator &random, int length, int alphabet)
{
    // Values run from 0 to alphabet - 1. A small alphabet makes many equal elements and so many
    // competing matches.
    std::vector<int> values(static_cast<std::size_t>(length));
    for (int &value : values)
        value = int(random.bounded(alphabet));
    return values;
}

// A random text of short lines from a small vocabulary, so lines repeat.
QStringList randomLines(QRandomGenerator &random, int count)
{
    // The list includes an empty line, a lone brace, a tab and a character outside the basic
    // plane.
    static const QStringList vocabulary{QStringLiteral("alpha"),      QStringLiteral("beta"),
                                        QStringLiteral("}"),          QString(),
                                        QStringLiteral("  indented"), QStringLiteral("gamma delta"),
                                        QStringLiteral("x\ty"),       QStringLiteral("Ünïcödé 😀")};
    QStringList lines;
    // About one line in four gets a number from 0 to 49 appended, which makes some lines rare
    // among the repeated ones.
    for (int i = 0; i < count; ++i)
        lines.append(vocabulary[random.bounded(vocabulary.size())] +
                     (random.bounded(4) == 0 ? QString::number(random.bounded(50)) : QString()));
    return lines;
}

QString joinLines(const QStringList &lines, QRandomGenerator &random, bool finalBreak)
{
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        text += lines[i];
        // Without a final break an empty last line vanishes from the text: "a" and "" give just
        // "a\n". About one break in five is CR LF.
        if (i + 1 < lines.size() || finalBreak)
            text += random.bounded(5) == 0 ? QStringLiteral("\r\n") : QStringLiteral("\n");
    }
    return text;
}

// The list is taken by value, so the caller's lines stay as they were.
QStringList edited(QStringList lines, QRandomGenerator &random)
{
    // From 0 to 7 edits; with none the lines come back unchanged.
    const int edits = int(random.bounded(8));
    for (int e = 0; e < edits; ++e) {
        const int kind = int(random.bounded(3));
        // Earlier removals may have emptied the list. Then the position is 0 and the branch below
        // can only insert, whatever kind was drawn.
        const qsizetype at = lines.isEmpty() ? 0 : random.bounded(int(lines.size()));
        const QStringList fresh = randomLines(random, 1 + int(random.bounded(3)));
        if (kind == 0 || lines.isEmpty())
            for (qsizetype i = 0; i < fresh.size(); ++i)
                lines.insert(at + i, fresh[i]);
        else if (kind == 1)
            lines.remove(at, std::min<qsizetype>(1 + random.bounded(3), lines.size() - at));
        else
            lines[at] = fresh[0];
    }
    return lines;
}

} // namespace

class TestTextDiff : public QObject
{
    Q_OBJECT

private slots:
    void unifiedOutput_data();
    void unifiedOutput();
    void counts();
    void inlineChanges_data();
    void inlineChanges();
    void randomEditsApplyBack();
    void randomEditsApplyWithPatch();
    void shortestScriptOnSmallInputs();
    void costLimitStillGivesAValidScript();
    void nothingInCommon();
    void linesSplitAsPatchReadsThem();
};

void TestTextDiff::unifiedOutput_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<TextDiffOptions>("options");
    QTest::addColumn<QString>("expected");

    const TextDiffOptions plain;
    QTest::newRow("identical") << "a\nb\n"
                               << "a\nb\n"
                               << plain << "";
    QTest::newRow("both empty") << ""
                                << "" << plain << "";
    // An empty side is written with start 0 and count 0.
    QTest::newRow("left empty") << ""
                                << "a\nb\n"
                                << plain << "--- L\n+++ R\n@@ -0,0 +1,2 @@\n+a\n+b\n";
    QTest::newRow("right empty") << "a\nb\n"
                                 << "" << plain << "--- L\n+++ R\n@@ -1,2 +0,0 @@\n-a\n-b\n";
    // A count of 1 is left out of the header, so this reads "-1 +1" and not "-1,1 +1,1".
    QTest::newRow("one line each") << "a\n"
                                   << "b\n"
                                   << plain << "--- L\n+++ R\n@@ -1 +1 @@\n-a\n+b\n";
    // The last lines differ only in their break, which is enough to make them a change. The marker
    // follows only the side that lacks the break.
    QTest::newRow("right lacks final newline")
        << "a\nb\n"
        << "a\nb" << plain << "--- L\n+++ R\n@@ -1,2 +1,2 @@\n a\n-b\n+b\n\\ No newline at end of file\n";
    QTest::newRow("left lacks final newline, line added")
        << "a"
        << "a\nb" << plain
        << "--- L\n+++ R\n@@ -1 +1,2 @@\n-a\n\\ No newline at end of file\n+a\n+b\n\\ No newline at end of "
           "file\n";
    // Ignoring line endings also covers the case of no ending at all.
    QTest::newRow("missing final newline, line endings ignored") << "a\nb"
                                                                 << "a\nb\n"
                                                                 << withOptions(0, 0, 1) << "";
    QTest::newRow("crlf against lf") << "a\r\nb\r\n"
                                     << "a\nb\n"
                                     << plain << "--- L\n+++ R\n@@ -1,2 +1,2 @@\n-a\r\n-b\r\n+a\n+b\n";
    QTest::newRow("crlf against lf, line endings ignored") << "a\r\nb\r\n"
                                                           << "a\nb\n"
                                                           << withOptions(0, 0, 1) << "";
    // The CR before an LF belongs to the line break, so ignoring white space does not hide it.
    QTest::newRow("crlf against lf, only white space ignored")
        << "a\r\n"
        << "a\n"
        << withOptions(1, 0, 0) << "--- L\n+++ R\n@@ -1 +1 @@\n-a\r\n+a\n";
    // A CR without an LF does not end a line, so one line stands against two.
    QTest::newRow("lone cr is text") << "a\rb\n"
                                     << "a\nb\n"
                                     << plain << "--- L\n+++ R\n@@ -1 +1,2 @@\n-a\rb\n+a\n+b\n";
    QTest::newRow("white space") << "a b\n"
                                 << "a  b\n"
                                 << plain << "--- L\n+++ R\n@@ -1 +1 @@\n-a b\n+a  b\n";
    // White space is left out of the comparison, not shrunk to one space: "a b" equals "ab ".
    QTest::newRow("white space ignored") << "a b\n\tc\n"
                                         << "ab \n c\n"
                                         << withOptions(1, 0, 0) << "";
    QTest::newRow("case") << "Hello\n"
                          << "hello\n"
                          << plain << "--- L\n+++ R\n@@ -1 +1 @@\n-Hello\n+hello\n";
    QTest::newRow("case ignored") << "Hello\nSTRASSE\n"
                                  << "hELLO\nstrasse\n"
                                  << withOptions(0, 1, 0) << "";
    QTest::newRow("case ignored, white space not")
        << "A B\n"
        << "a  b\n"
        << withOptions(0, 1, 0) << "--- L\n+++ R\n@@ -1 +1 @@\n-A B\n+a  b\n";
    QTest::newRow("all different") << "a\nb\n"
                                   << "c\nd\n"
                                   << plain << "--- L\n+++ R\n@@ -1,2 +1,2 @@\n-a\n-b\n+c\n+d\n";
    QTest::newRow("insertion with context")
        << "a\nb\nc\nd\ne\nf\ng\nh\n"
        << "a\nb\nc\nd\nX\ne\nf\ng\nh\n"
        << plain << "--- L\n+++ R\n@@ -2,6 +2,7 @@\n b\n c\n d\n+X\n e\n f\n g\n";
    QString twoHunks = numbered(1, 20);
    // The breaks around the number keep 12 and 20 from matching.
    twoHunks.replace(QStringLiteral("\n2\n"), QStringLiteral("\ntwo\n"));
    twoHunks.replace(QStringLiteral("\n15\n"), QStringLiteral("\nfifteen\n"));
    QTest::newRow("two hunks") << numbered(1, 20) << twoHunks << plain
                               << "--- L\n+++ R\n@@ -1,5 +1,5 @@\n 1\n-2\n+two\n 3\n 4\n 5\n"
                                  "@@ -12,7 +12,7 @@\n 12\n 13\n 14\n-15\n+fifteen\n 16\n 17\n 18\n";
    QString joined = numbered(1, 20);
    joined.replace(QStringLiteral("\n2\n"), QStringLiteral("\ntwo\n"));
    joined.replace(QStringLiteral("\n9\n"), QStringLiteral("\nnine\n"));
    // Six unchanged lines, 3 to 8, lie between the changes. That is three lines of context for
    // each, so the hunks touch and become one.
    QTest::newRow("close changes share a hunk") << numbered(1, 20) << joined << plain
                                                << "--- L\n+++ R\n@@ -1,12 +1,12 @@\n 1\n-2\n+two\n 3\n 4\n "
                                                   "5\n 6\n 7\n 8\n-9\n+nine\n 10\n 11\n 12\n";
}

void TestTextDiff::unifiedOutput()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(TextDiffOptions, options);
    QFETCH(QString, expected);
    const QString diff = unified(left, right, options);
    QCOMPARE(diff, expected);
    // Holds with ignored differences too: equality and an empty diff must agree.
    QCOMPARE(TextDiff::compare(left, right, options).isEqual(), expected.isEmpty());
    // With an option set, ignored differences are missing from the diff, so applying it need not
    // give the right text exactly.
    if (!options.any()) {
        QString error;
        const std::optional<QString> patched = testing::applyUnified(left, diff, &error);
        QVERIFY2(patched, qPrintable(error));
        QCOMPARE(*patched, right);
    }
}

void TestTextDiff::counts()
{
    // Three separate changes: one line replaced, two removed, three added.
    const QString left = numbered(1, 30);
    QString right = left;
    right.replace(QStringLiteral("\n5\n"), QStringLiteral("\nfive\n"));
    right.replace(QStringLiteral("\n12\n13\n"), QStringLiteral("\n"));
    right.replace(QStringLiteral("\n25\n"), QStringLiteral("\n25\nx\ny\nz\n"));
    const TextDiffResult diff = TextDiff::compare(left, right);
    QCOMPARE(diff.blocks.size(), 3);
    // Added is 1 + 0 + 3 and removed is 1 + 2 + 0; the replaced line counts on both sides.
    QCOMPARE(diff.addedLines(), 4);
    QCOMPARE(diff.removedLines(), 3);
    QCOMPARE(diff.blocks[0], (DiffBlock{4, 1, 4, 1}));
    QCOMPARE(diff.blocks[1], (DiffBlock{11, 2, 11, 0}));
    QCOMPARE(diff.blocks[2], (DiffBlock{25, 0, 23, 3}));
}

void TestTextDiff::inlineChanges_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<TextDiffOptions>("options");
    QTest::addColumn<QList<TextRange>>("leftRanges");
    QTest::addColumn<QList<TextRange>>("rightRanges");

    using R = QList<TextRange>;
    // A range gives its start and the position after its end: {2, 3} covers just the third
    // character.
    QTest::newRow("one letter") << "abcdef"
                                << "abXdef" << TextDiffOptions{} << R{{2, 3}} << R{{2, 3}};
    QTest::newRow("inserted") << "ab"
                              << "a b" << TextDiffOptions{} << R{} << R{{1, 2}};
    QTest::newRow("case ignored") << "Hello"
                                  << "hELLo" << withOptions(0, 1, 0) << R{} << R{};
    QTest::newRow("case counts") << "cat"
                                 << "cAt" << TextDiffOptions{} << R{{1, 2}} << R{{1, 2}};
    QTest::newRow("white space ignored") << "a b"
                                         << "a  b\t" << withOptions(1, 0, 0) << R{} << R{};
    // Both emoji begin with the same UTF-16 unit, so a comparison by units would mark {2, 3} and
    // cut the pair in half.
    QTest::newRow("surrogate pair kept whole")
        << QStringLiteral("a😀b") << QStringLiteral("a😁b") << TextDiffOptions{} << R{{1, 3}} << R{{1, 3}};
    // Two unchanged characters, cd, between changes are swallowed into one range.
    QTest::newRow("small gap joined") << "abcdefgh"
                                      << "aXcdYfgh" << TextDiffOptions{} << R{{1, 5}} << R{{1, 5}};
    // Three unchanged characters, cde, are enough to keep the changes apart.
    QTest::newRow("larger gap kept") << "abcdefgh"
                                     << "aXcdeYgh" << TextDiffOptions{} << R{{1, 2}, {5, 6}}
                                     << R{{1, 2}, {5, 6}};
    QTest::newRow("empty against text") << ""
                                        << "abc" << TextDiffOptions{} << R{} << R{{0, 3}};
}

void TestTextDiff::inlineChanges()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(TextDiffOptions, options);
    QFETCH(QList<TextRange>, leftRanges);
    QFETCH(QList<TextRange>, rightRanges);
    const InlineChanges changes = TextDiff::inlineChanges(left, right, options);
    QCOMPARE(changes.left, leftRanges);
    QCOMPARE(changes.right, rightRanges);
}

void TestTextDiff::randomEditsApplyBack()
{
    QRandomGenerator random(20261216);
    for (int round = 0; round < 400; ++round) {
        // From 0 to 39 lines, so an empty left text can occur as well.
        const QStringList lines = randomLines(random, int(random.bounded(40)));
        const QString left = joinLines(lines, random, random.bounded(4) != 0);
        // The breaks are drawn afresh for the right text, so lines that were not edited may still
        // differ in their ending.
        const QString right = joinLines(edited(lines, random), random, random.bounded(4) != 0);
        const QString diff = unified(left, right);
        QString error;
        const std::optional<QString> patched = testing::applyUnified(left, diff, &error);
        QVERIFY2(patched, qPrintable(QStringLiteral("round %1: %2\n%3").arg(round).arg(error, diff)));
        QCOMPARE(*patched, right);
        // Guards both ways: no diff for equal texts, and no difference passed over in silence.
        QCOMPARE(diff.isEmpty(), left == right);
    }
}

void TestTextDiff::randomEditsApplyWithPatch()
{
    // The external tool gives a second reading of the format, independent of applyUnified. The
    // test is skipped where it is not installed.
    const QString patch = QStandardPaths::findExecutable(QStringLiteral("patch"));
    if (patch.isEmpty())
        QSKIP("patch is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QRandomGenerator random(7);
    for (int round = 0; round < 40; ++round) {
        const QStringList lines = randomLines(random, int(random.bounded(60)));
        const QString left = joinLines(lines, random, random.bounded(4) != 0);
        const QString right = joinLines(edited(lines, random), random, random.bounded(4) != 0);
        const QString diff = unified(left, right);
        if (diff.isEmpty())
            continue;
        // Opening for writing empties the last round's file, and leaving the lambda closes it
        // before patch reads it. Text mode is not used, so CR LF stays as it is. An empty text
        // writes 0 bytes, which still counts as success.
        const auto write = [&dir](const QString &name, const QString &text) {
            QFile file(dir.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
        };
        QVERIFY(write(QStringLiteral("left"), left));
        QVERIFY(write(QStringLiteral("diff"), diff));
        // Otherwise a run that wrote nothing could be judged by the last round's output.
        QFile::remove(dir.filePath(QStringLiteral("out")));
        QProcess process;
        // "--binary" keeps CR characters intact, and "-o" sends the result to its own file instead
        // of changing the left one.
        process.start(patch, {QStringLiteral("--binary"), QStringLiteral("--silent"), QStringLiteral("-o"),
                              dir.filePath(QStringLiteral("out")), dir.filePath(QStringLiteral("left")),
                              dir.filePath(QStringLiteral("diff"))});
        // Waits up to 30 seconds without needing an event loop.
        QVERIFY(process.waitForFinished(30000));
        QVERIFY2(process.exitCode() == 0,
                 process.readAllStandardOutput() + process.readAllStandardError() + diff.toUtf8());
        QFile out(dir.filePath(QStringLiteral("out")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(out.readAll()), right);
    }
}

void TestTextDiff::shortestScriptOnSmallInputs()
{
    QRandomGenerator random(42);
    for (int round = 0; round < 2000; ++round) {
        // Two to five different values over at most 39 elements make ties and repeats frequent.
        const int alphabet = 2 + int(random.bounded(4));
        const std::vector<int> a = randomSequence(random, int(random.bounded(40)), alphabet);
        const std::vector<int> b = randomSequence(random, int(random.bounded(40)), alphabet);
        // The default limit must leave inputs of this size unhindered, or the length check below
        // would fail.
        const Script script = scriptOf(a, b, MyersDiff::defaultCostLimit(qsizetype(a.size() + b.size())));
        QVERIFY(script.valid);
        // Each element outside a longest common subsequence costs one edit. With lengths 5 and 4
        // and 3 in common, that is 9 - 6 = 3.
        QCOMPARE(script.edits, qsizetype(a.size() + b.size()) - 2 * lcsLength(a, b));
    }
}

void TestTextDiff::costLimitStillGivesAValidScript()
{
    QRandomGenerator random(3);
    for (int round = 0; round < 200; ++round) {
        const std::vector<int> a = randomSequence(random, 50 + int(random.bounded(300)), 6);
        const std::vector<int> b = randomSequence(random, 50 + int(random.bounded(300)), 6);
        // A limit of 1 to 3 is tiny for sequences of 50 to 349 elements, so the search may settle
        // for a longer script, but it must still pair equal elements.
        const Script limited = scriptOf(a, b, 1 + random.bounded(3));
        QVERIFY(limited.valid);
        // Never better than the shortest script.
        QVERIFY(limited.edits >= qsizetype(a.size() + b.size()) - 2 * lcsLength(a, b));
    }
}

void TestTextDiff::nothingInCommon()
{
    QString left;
    QString right;
    // Every line starts with left or right, so no two match and the script needs 40000 edits.
    for (int i = 0; i < 20000; ++i) {
        left += QStringLiteral("left line %1\n").arg(i);
        right += QStringLiteral("right line %1\n").arg(i);
    }
    const TextDiffResult diff = TextDiff::compare(left, right);
    QCOMPARE(diff.blocks.size(), 1);
    // One block spans both texts, not a scatter of smaller ones.
    QCOMPARE(diff.blocks[0], (DiffBlock{0, 20000, 0, 20000}));
}

void TestTextDiff::linesSplitAsPatchReadsThem()
{
    // Only LF, alone or after a CR, ends a line, so the lone CR stays inside the second line's
    // content.
    const TextLines lines(QStringLiteral("a\r\nb\rc\n\nd"));
    QCOMPARE(lines.count(), 4);
    QCOMPARE(lines.content(0), u"a");
    QCOMPARE(lines.lineBreak(0), LineBreak::crlf);
    QCOMPARE(lines.content(1), u"b\rc");
    // The third line is empty but still has its break.
    QCOMPARE(lines.lineBreak(2), LineBreak::lf);
    QCOMPARE(lines.content(2), u"");
    QCOMPARE(lines.content(3), u"d");
    QCOMPARE(lines.lineBreak(3), LineBreak::none);
    // A final break does not open another line: "\n" is one empty line, and empty text has none.
    QCOMPARE(TextLines(QString()).count(), 0);
    QCOMPARE(TextLines(QStringLiteral("\n")).count(), 1);
}

QTEST_APPLESS_MAIN(TestTextDiff)
#include "tst_textdiff.moc"
