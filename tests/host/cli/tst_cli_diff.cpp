/*
 * Writes pairs of files to a temporary folder, runs the diff tool on them and checks hunks, header
 * lines, exit codes and error messages. write() creates the inputs and returns their paths, and
 * hunks() cuts off the header so that the rest can be compared exactly. Header times are matched
 * by pattern only, since they change from run to run. The last test hands the output to the patch
 * program to prove that it rebuilds the right side.
 */
#include "CliRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// dexaro-cli diff: a unified diff on standard output and the exit codes of
// diff (0 same, 1 different, 2 trouble).
class TestCliDiff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exitCodesAndHunks_data();
    void exitCodesAndHunks();
    void headerNamesFilesAndTimes();
    void standardInputForOneSide();
    void trouble_data();
    void trouble();
    void bytesThatAreNotUtf8ApplyBack();

private:
    QString write(const QString &name, const QByteArray &bytes);
    // Shared by all tests and rows, so a name that is used again, such as left.txt, replaces the
    // earlier file.
    QTemporaryDir m_dir;
};

void TestCliDiff::initTestCase()
{
    // A failure here stops the whole run, so a missing program is reported once, with its path,
    // instead of by each test.
    QVERIFY2(QFileInfo(cliPath()).isExecutable(), qPrintable(cliPath()));
    QVERIFY(m_dir.isValid());
}

// QVERIFY returns without a value and cannot be used in a function that returns a string, so a
// failed or short write ends the run through qFatal. The file is closed on return, which puts the
// bytes on disk before the path is used.
QString TestCliDiff::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

namespace {

// The output without its two header lines, which carry times.
QByteArray hunks(const QByteArray &out)
{
    // For "--- l\n+++ r\n@@" the breaks are at 5 and 11, so the result starts at 12. Output with
    // fewer than two breaks is returned whole, so stray text where nothing is expected still fails
    // the comparison.
    const qsizetype second = out.indexOf('\n', out.indexOf('\n') + 1);
    return second < 0 ? out : out.mid(second + 1);
}

} // namespace

void TestCliDiff::exitCodesAndHunks_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("hunks");

    QTest::newRow("equal") << QStringList{} << QByteArray("a\nb\n") << QByteArray("a\nb\n") << 0
                           << QByteArray();
    QTest::newRow("different") << QStringList{"-u"} << QByteArray("a\nb\nc\n") << QByteArray("a\nB\nc\n") << 1
                               << QByteArray("@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n");
    QTest::newRow("case ignored") << QStringList{"--ignore-case"} << QByteArray("a\nb\n")
                                  << QByteArray("A\nB\n") << 0 << QByteArray();
    // A tab equals a space here, and the space at the end of the line is dropped.
    QTest::newRow("white space ignored") << QStringList{"--ignore-whitespace"} << QByteArray("a b\n")
                                         << QByteArray("a\tb \n") << 0 << QByteArray();
    // The counterpart of the row above: without the option, one space and two are different. A
    // range of one line is written without its count.
    QTest::newRow("white space counts") << QStringList{} << QByteArray("a b\n") << QByteArray("a  b\n") << 1
                                        << QByteArray("@@ -1 +1 @@\n-a b\n+a  b\n");
    // The marker follows +a because only the right side lacks its final line break.
    QTest::newRow("missing final newline")
        << QStringList{} << QByteArray("a\n") << QByteArray("a") << 1
        << QByteArray("@@ -1 +1 @@\n-a\n+a\n\\ No newline at end of file\n");
    QTest::newRow("line endings ignored") << QStringList{"--ignore-line-endings"} << QByteArray("a\r\nb\r\n")
                                          << QByteArray("a\nb\n") << 0 << QByteArray();
    QTest::newRow("empty left") << QStringList{} << QByteArray() << QByteArray("x\n") << 1
                                << QByteArray("@@ -0,0 +1 @@\n+x\n");
}

void TestCliDiff::exitCodesAndHunks()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, hunks);
    const QString leftPath = write(QStringLiteral("left.txt"), left);
    const QString rightPath = write(QStringLiteral("right.txt"), right);
    const CliRun run = runCli(QStringList{"diff"} + options + QStringList{leftPath, rightPath});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, exitCode);
    // The fetched variable hunks hides the function of that name, so the call needs the leading
    // colons.
    QCOMPARE(::hunks(run.out), hunks);
}

void TestCliDiff::headerNamesFilesAndTimes()
{
    const QString leftPath = write(QStringLiteral("old.txt"), "1\n");
    const QString rightPath = write(QStringLiteral("new.txt"), "2\n");
    const CliRun run = runCli({"diff", leftPath, rightPath});
    QCOMPARE(run.exitCode, 1);
    const QList<QByteArray> lines = run.out.split('\n');
    // Anchored at both ends: after the path come a tab, the date, the time with nine decimals and
    // the zone offset, and nothing else.
    const QRegularExpression stamp(QStringLiteral(R"(^\t\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{9} [+-]\d{4}$)"));
    QVERIFY(lines[0].startsWith("--- " + leftPath.toUtf8()));
    // Skips the four characters of "--- " and the path. The path is measured in UTF-8 because the
    // line is still raw bytes.
    QVERIFY2(stamp.match(QString::fromUtf8(lines[0].mid(4 + leftPath.toUtf8().size()))).hasMatch(), lines[0]);
    QVERIFY(lines[1].startsWith("+++ " + rightPath.toUtf8()));
    QVERIFY2(stamp.match(QString::fromUtf8(lines[1].mid(4 + rightPath.toUtf8().size()))).hasMatch(),
             lines[1]);
}

void TestCliDiff::standardInputForOneSide()
{
    const QString rightPath = write(QStringLiteral("right.txt"), "a\nc\n");
    const CliRun run = runCli({"diff", "-", rightPath}, "a\nb\n");
    QCOMPARE(run.exitCode, 1);
    // Standard input has no file name, so the header shows the dash itself, followed by the tab
    // that precedes the time.
    QVERIFY(run.out.startsWith("--- -\t"));
    QCOMPARE(hunks(run.out), QByteArray("@@ -1,2 +1,2 @@\n a\n-b\n+c\n"));
}

void TestCliDiff::trouble_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("stdoutFile");
    QTest::newRow("missing file") << QStringList{"diff", "/nonexistent/left", "/nonexistent/right"}
                                  << QString();
    QTest::newRow("one file") << QStringList{"diff", "only"} << QString();
    QTest::newRow("both standard input") << QStringList{"diff", "-", "-"} << QString();
    QTest::newRow("unknown option") << QStringList{"diff", "--frobnicate", "a", "b"} << QString();
    // Writing to /dev/full fails for lack of space, which shows that a failed write of the result
    // is not reported as a plain difference. Systems without that device leave the row out. LEFT
    // and RIGHT are placeholders that trouble() fills in.
    if (QFileInfo::exists(QStringLiteral("/dev/full")))
        QTest::newRow("full disk") << QStringList{"diff", "LEFT", "RIGHT"} << QStringLiteral("/dev/full");
}

void TestCliDiff::trouble()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, stdoutFile);
    // The match is case-sensitive and covers each argument, so rows without the capital words,
    // such as the one with /nonexistent/left, pass through unchanged.
    arguments.replaceInStrings(QStringLiteral("LEFT"), write(QStringLiteral("l"), "x\n"));
    arguments.replaceInStrings(QStringLiteral("RIGHT"), write(QStringLiteral("r"), "y\n"));
    const CliRun run = runCli(arguments, {}, stdoutFile);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!run.err.isEmpty());
    // Exactly one line break: usage errors, too, must fit on a single line.
    QCOMPARE(run.err.count('\n'), 1);
}

void TestCliDiff::bytesThatAreNotUtf8ApplyBack()
{
    const QString patch = QStandardPaths::findExecutable(QStringLiteral("patch"));
    if (patch.isEmpty())
        QSKIP("patch is not installed");
    // None of these high bytes forms valid UTF-8, so a diff that decoded and encoded the text
    // again would not match the file. The right side changes the first line and adds a last one
    // without a line break, which covers both kinds of edit.
    const QByteArray left("caf\xE9\nna\xEFve\n\xFF\xFE\n");
    const QByteArray right("caf\xE9!\nna\xEFve\n\xFF\xFE\nend");
    const QString leftPath = write(QStringLiteral("latin.txt"), left);
    const CliRun run = runCli({"diff", leftPath, write(QStringLiteral("latin2.txt"), right)});
    QCOMPARE(run.exitCode, 1);
    const QString diffPath = write(QStringLiteral("latin.diff"), run.out);
    QProcess process;
    // The -o option sends the result to a file of its own, so latin.txt stays as it was written.
    process.start(patch, {"--binary", "--silent", "-o", m_dir.filePath("patched"), leftPath, diffPath});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QFile patched(m_dir.filePath("patched"));
    QVERIFY(patched.open(QIODevice::ReadOnly));
    QCOMPARE(patched.readAll(), right);
}

QTEST_GUILESS_MAIN(TestCliDiff)
#include "tst_cli_diff.moc"
