/*
 * Pins down how raw input bytes reach the text commands, above all a byte order mark and bytes
 * that are not UTF-8. One table gives a command, its input and the exact exit code and output for
 * both streams. A second table checks that the byte total of count comes from the input itself and
 * not from the decoded text.
 */
#include "CliRunner.h"

#include <QFileInfo>
#include <QTest>

// What text commands receive: a leading byte order mark reaches the tool as
// U+FEFF, and the tool decides what it means.
class TestCliInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void byteOrderMark_data();
    void byteOrderMark();
    void countBytesAsGiven_data();
    void countBytesAsGiven();
};

void TestCliInput::initTestCase()
{
    QVERIFY2(QFileInfo(cliPath()).isExecutable(), qPrintable(cliPath()));
}

void TestCliInput::byteOrderMark_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // These three bytes are U+FEFF in UTF-8.
    const QByteArray bom("\xEF\xBB\xBF");
    QTest::newRow("chars shows the mark")
        << QStringList{"chars"} << bom + "a" << 0
        << QByteArray("U+FEFF\tEF BB BF\tInvisible\tBYTE ORDER MARK (ZERO WIDTH NO-BREAK SPACE)\n"
                      "U+0061\t61\tASCII\tLATIN SMALL LETTER A\n")
        << QByteArray();
    QTest::newRow("json skips a leading mark")
        << QStringList{"json", "validate"} << bom + "[1]" << 0
        << QByteArray("Valid JSON · array of 1 items\n") << QByteArray();
    // The mark is skipped but still takes up column 1, so the x after it is reported at column 2.
    QTest::newRow("json counts the mark in columns")
        << QStringList{"json", "validate"} << bom + "x" << 1 << QByteArray()
        << QByteArray("Unexpected character at line 1, column 2\n");
    QTest::newRow("a mark inside is a character")
        << QStringList{"chars"} << "a" + bom << 0
        << QByteArray("U+0061\t61\tASCII\tLATIN SMALL LETTER A\n"
                      "U+FEFF\tEF BB BF\tInvisible\tBYTE ORDER MARK (ZERO WIDTH NO-BREAK SPACE)\n")
        << QByteArray();
    // C7 opens a two-byte sequence, but C3 cannot continue it. C7 alone becomes U+FFFD, and
    // decoding resumes at C3, so C3 A9 is still read as one letter. The byte column shows EF BF
    // BD, the encoding of the replacement, not the C7 that was read.
    QTest::newRow("bad byte before a character")
        << QStringList{"chars"} << QByteArray("\xC7\xC3\xA9") << 0
        << QByteArray("U+FFFD\tEF BF BD\tReplacement (decoding error)\tREPLACEMENT CHARACTER\n"
                      "U+00E9\tC3 A9\tNon-ASCII\tLATIN SMALL LETTER E WITH ACUTE\n")
        << QByteArray();
}

void TestCliInput::byteOrderMark()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const CliRun run = runCli(arguments, input);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
}

// count's bytes are the input's own: a mark or a byte that is not UTF-8
// counts as the bytes it is, not as what it decodes to.
void TestCliInput::countBytesAsGiven_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("bytesLine");
    QTest::newRow("plain") << QByteArray("ab") << QByteArray("Bytes:         2\n");
    // The literal is split because a and b are hex digits and would be taken into the \xBF escape.
    // Three bytes of mark and two letters make 5.
    QTest::newRow("leading mark") << QByteArray("\xEF\xBB\xBF"
                                                "ab")
                                  << QByteArray("Bytes:         5\n");
    // One stray byte and two letters make 3; counting the encoded U+FFFD in its place would give
    // 5.
    QTest::newRow("bad byte") << QByteArray("\xC7"
                                            "ab")
                              << QByteArray("Bytes:         3\n");
}

void TestCliInput::countBytesAsGiven()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, bytesLine);
    const CliRun run = runCli({"count"}, input);
    QCOMPARE(run.exitCode, 0);
    // Looks for this one line only, so the rest of the report may change freely.
    QVERIFY2(run.out.contains(bytesLine), run.out.constData());
}

QTEST_GUILESS_MAIN(TestCliInput)
#include "tst_cli_input.moc"
