/*
 * Runs the built command-line program as a child process and checks its standard output, standard
 * error and exit code. Most cases are rows of one table, each giving arguments and input beside
 * the expected results, and a single test function runs them all. A separate test sends a larger
 * input through compressed files, once for each format. A check that the program exists comes
 * before everything else.
 */
#include "CliRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The small converter commands: case, base, html and gzip.
class TestCliConverters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test pairs the two by the _data suffix and calls commands once for each row of the table.
    void commands_data();
    void commands();
    void gzipRoundTripsThroughFiles_data();
    void gzipRoundTripsThroughFiles();
};

// Qt Test runs this first and skips the other tests if it fails, so a missing program or an unset
// DEXARO_BINARY_DIR gives one clear message with the path instead of a failure in each row.
void TestCliConverters::initTestCase()
{
    QVERIFY2(QFileInfo(cliPath()).isExecutable(), qPrintable(cliPath()));
}

void TestCliConverters::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    // The rows expect 0 for success, 1 for input that cannot be converted and 2 for wrong usage.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("errStart");

    QTest::newRow("case one") << QStringList{"case", "--to", "snake"}
                              << QByteArray("XMLHttpRequest\nfooBar\n") << 0
                              << QByteArray("xml_http_request\nfoo_bar\n") << QByteArray();
    // The input has no line break at its end, but the output must have one.
    QTest::newRow("case one adds a final break")
        << QStringList{"case", "--to", "kebab"} << QByteArray("fooBar") << 0 << QByteArray("foo-bar\n")
        << QByteArray();
    QTest::newRow("case all")
        << QStringList{"case"} << QByteArray("fooBar\n") << 0
        << QByteArray("camelCase: fooBar\nPascalCase: FooBar\nsnake_case: foo_bar\nCONSTANT_CASE: FOO_BAR\n"
                      "kebab-case: foo-bar\nTrain-Case: Foo-Bar\ndot.case: foo.bar\nTitle Case: Foo Bar\n"
                      "Sentence case: Foo bar\nlower case: foobar\nUPPER CASE: FOOBAR\n")
        << QByteArray();
    // With more than one line, each label stands on its own line above its results, and a blank
    // line separates the blocks but does not follow the last.
    QTest::newRow("case all of several lines")
        << QStringList{"case"} << QByteArray("a b\nc d\n") << 0
        << QByteArray("camelCase:\naB\ncD\n\nPascalCase:\nAB\nCD\n\nsnake_case:\na_b\nc_d\n\n"
                      "CONSTANT_CASE:\nA_B\nC_D\n\nkebab-case:\na-b\nc-d\n\nTrain-Case:\nA-B\nC-D\n\n"
                      "dot.case:\na.b\nc.d\n\nTitle Case:\nA B\nC D\n\nSentence case:\nA b\nC d\n\n"
                      "lower case:\na b\nc d\n\nUPPER CASE:\nA B\nC D\n")
        << QByteArray();
    QTest::newRow("base one") << QStringList{"base", "--from", "16", "--to", "2", "0xff"} << QByteArray() << 0
                              << QByteArray("11111111\n") << QByteArray();
    // The "--" ends the options, so that -1234567 is read as the number and not as an option.
    QTest::newRow("base grouped negative") << QStringList{"base", "--to", "10", "--group", "--", "-1234567"}
                                           << QByteArray() << 0 << QByteArray("-1 234 567\n") << QByteArray();
    // With no number among the arguments, standard input is read. The space between the digits is
    // ignored: 1111 1111 is 255, which is 7 * 36 + 3, hence 73.
    QTest::newRow("base from standard input")
        << QStringList{"base", "--from", "2", "--to", "36"} << QByteArray("1111 1111\n") << 0
        << QByteArray("73\n") << QByteArray();
    // 200 has the top bit of 8 bits set, so its signed reading is 200 - 256 = -56; the wider views
    // have room and keep 200.
    QTest::newRow("base all") << QStringList{"base", "200"} << QByteArray() << 0
                              << QByteArray("binary: 11001000\noctal: 310\ndecimal: 200\nhexadecimal: C8\n"
                                            "8-bit: 0xC8 (signed -56, unsigned 200)\n"
                                            "16-bit: 0x00C8 (signed 200, unsigned 200)\n"
                                            "32-bit: 0x000000C8 (signed 200, unsigned 200)\n"
                                            "64-bit: 0x00000000000000C8 (signed 200, unsigned 200)\n")
                              << QByteArray();
    // Positions count from 1, and the first bad digit is the one reported: the 8 in 1289 is at
    // position 3, before the 9.
    QTest::newRow("base bad digit") << QStringList{"base", "--from", "8", "1289"} << QByteArray() << 1
                                    << QByteArray()
                                    << QByteArray("\"8\" at position 3 is not a digit in base 8.");
    QTest::newRow("base bad option") << QStringList{"base", "--from", "40", "1"} << QByteArray() << 2
                                     << QByteArray() << QByteArray("--from takes a base from 2 to 36");
    // These follow the HTML rules for references: &not and &lt work without a semicolon, &#x80;
    // means the euro sign and &#0; becomes the replacement character.
    QTest::newRow("html decode") << QStringList{"html", "decode"}
                                 << QByteArray("&notit; &#x80;&#0; &lt&AMP;\n") << 0
                                 << QByteArray("\xc2\xac"
                                               "it; \xe2\x82\xac\xef\xbf\xbd <&\n")
                                 << QByteArray();
    // Without --all the accented letter stays as it is, and no line break is added at the end.
    QTest::newRow("html encode") << QStringList{"html", "encode"} << QByteArray("<a title='x'>\xc3\xa9</a>")
                                 << 0 << QByteArray("&lt;a title=&#39;x&#39;&gt;\xc3\xa9&lt;/a&gt;")
                                 << QByteArray();
    // A character with a named entity uses it; the other becomes one numeric reference for the
    // whole code point, not one for each surrogate.
    QTest::newRow("html encode all") << QStringList{"html", "encode", "--all"}
                                     << QByteArray("\xc3\xa9\xf0\x9f\x9a\x80") << 0
                                     << QByteArray("&eacute;&#x1F680;") << QByteArray();
    QTest::newRow("html bad action") << QStringList{"html", "escape"} << QByteArray() << 2 << QByteArray()
                                     << QByteArray("Unknown action \"escape\"");
    QTest::newRow("gzip decompress known")
        << QStringList{"gzip", "decompress"}
        << QByteArray::fromHex("1f8b0800000000000203cb48cdc9c9070086a6103605000000") << 0
        << QByteArray("hello") << QByteArray();
    QTest::newRow("gzip raw known") << QStringList{"gzip", "decompress", "--format", "raw"}
                                    << QByteArray::fromHex("cb48cdc9c90700") << 0 << QByteArray("hello")
                                    << QByteArray();
    // The stream of "gzip decompress known" without its last five bytes. The text decoded before
    // the error still reaches standard output, though the exit code is 1.
    QTest::newRow("gzip truncated") << QStringList{"gzip", "decompress"}
                                    << QByteArray::fromHex("1f8b0800000000000203cb48cdc9c9070086a610") << 1
                                    << QByteArray("hello") << QByteArray("The gzip data is cut short");
    QTest::newRow("gzip bad level") << QStringList{"gzip", "compress", "--level", "0"} << QByteArray("x") << 2
                                    << QByteArray() << QByteArray("--level takes 1 to 9");
    QTest::newRow("gzip bad format") << QStringList{"gzip", "compress", "--format", "zip"} << QByteArray("x")
                                     << 2 << QByteArray() << QByteArray("Unknown format \"zip\"");
    QTest::newRow("case unknown name") << QStringList{"case", "--to", "wavy"} << QByteArray("x") << 2
                                       << QByteArray() << QByteArray("Unknown case \"wavy\"");
}

void TestCliConverters::commands()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, errStart);
    // A crash gives the exit code -1, which no row expects.
    const CliRun run = runCli(arguments, input);
    QCOMPARE(run.out, out);
    // Matches anywhere in standard error; a row with an empty errStart accepts whatever is there.
    QVERIFY2(run.err.contains(errStart), run.err.constData());
    QCOMPARE(run.exitCode, exitCode);
}

void TestCliConverters::gzipRoundTripsThroughFiles_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("gzip") << "gzip";
    QTest::newRow("zlib") << "zlib";
    QTest::newRow("raw") << "raw";
}

void TestCliConverters::gzipRoundTripsThroughFiles()
{
    QFETCH(QString, format);
    QTemporaryDir dir;
    QByteArray data;
    // The 64-bit product matters: 299999 * 7919 is over two billion and would overflow an int. The
    // bytes repeat every 251.
    for (int i = 0; i < 300000; ++i)
        data += char((qint64(i) * 7919) % 251);
    const CliRun packed =
        runCli({"gzip", "compress", "--format", format, "--level", "9", "-o", dir.filePath("packed")}, data);
    QCOMPARE(packed.exitCode, 0);
    // With -o the result goes to the file alone.
    QVERIFY(packed.out.isEmpty());
    const CliRun unpacked = runCli({"gzip", "decompress", "--format", format, dir.filePath("packed")});
    QCOMPARE(unpacked.exitCode, 0);
    QCOMPARE(unpacked.out, data);
    // A failed decompression to a file leaves no file behind.
    const CliRun failed =
        runCli({"gzip", "decompress", "--format", format, "-o", dir.filePath("never")}, "garbage");
    // The raw format has no header to reject, but the first byte of "garbage" already names a
    // reserved deflate block type, so this fails in all three formats.
    QCOMPARE(failed.exitCode, 1);
    QVERIFY(!QFile::exists(dir.filePath("never")));
}

// No application object is needed, because runCli uses only the blocking calls of QProcess.
QTEST_APPLESS_MAIN(TestCliConverters)
#include "tst_cli_converters.moc"
