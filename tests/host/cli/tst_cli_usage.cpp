/*
 * Fixes the command line's contract with scripts: exact output, exit codes and the shape of the
 * help texts. The largest table runs single commands on standard input and compares both streams
 * and the exit code. The comparison of two documents needs two files, so that test writes them to
 * a shared temporary directory first. The help test gets most of its rows by asking the program
 * itself which tools it has, so a newly listed tool is checked without a change here.
 */
#include "CliRunner.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// What dexaro-cli answers: results that keep every byte, exit codes a script
// can rely on (0 done, 1 failed or "differs", 2 a command line it cannot use)
// and one help layout for every tool.
class TestCliUsage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void jsonDiffExitCodes_data();
    void jsonDiffExitCodes();
    void helpLayout_data();
    void helpLayout();

private:
    // Lives as long as the test object. Each diff row writes the same two file names in it again,
    // so no row may rely on files from an earlier one.
    QTemporaryDir m_dir;
};

void TestCliUsage::initTestCase()
{
    QVERIFY2(QFileInfo(cliPath()).isExecutable(), qPrintable(cliPath()));
    QVERIFY(m_dir.isValid());
}

void TestCliUsage::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // Lone surrogates cannot be UTF-8: they are written as the escapes they were read from.
    QTest::newRow("minify keeps a lone surrogate")
        << QStringList{"json", "minify"} << QByteArray(R"(["\ud800x", "\uD83D\uDE00", "\udc00"])") << 0
        << QByteArray("[\"\\ud800x\",\"\xF0\x9F\x98\x80\",\"\\udc00\"]\n") << QByteArray();
    QTest::newRow("format keeps a lone surrogate")
        << QStringList{"json", "format"} << QByteArray(R"({"\udbff":"\ud800"})") << 0
        << QByteArray("{\n  \"\\udbff\": \"\\ud800\"\n}\n") << QByteArray();
    // The comma after the 2 is dropped, while each comment keeps its place: the first above the
    // object, the second behind the array it followed.
    QTest::newRow("format with comments keeps them")
        << QStringList{"json", "format", "--jsonc"} << QByteArray("// top\n{\"a\": [1, 2,], // two\n}") << 0
        << QByteArray("// top\n{\n  \"a\": [\n    1,\n    2\n  ] // two\n}\n") << QByteArray();
    // The option also allows the trailing comma, which the output leaves out.
    QTest::newRow("minify with comments drops them")
        << QStringList{"json", "minify", "--jsonc"} << QByteArray("[1, /* x */ 2,]") << 0
        << QByteArray("[1,2]\n") << QByteArray();
    // The array fills columns 1 to 3 and a space column 4, so the comment starts at column 5.
    QTest::newRow("comments are refused without the option")
        << QStringList{"json", "validate"} << QByteArray("[1] // x") << 1 << QByteArray()
        << QByteArray("Unexpected content after JSON value at line 1, column 5\n");
    QTest::newRow("validate with comments reports a second trailing comma")
        << QStringList{"json", "validate", "--jsonc"} << QByteArray("[1,\n,]") << 1 << QByteArray()
        << QByteArray("Only one trailing comma is allowed at line 2, column 1\n");
    // Sorting goes down into nested objects, as y and x change places too. The letter outside
    // ASCII sorts after b, and the emoji, which lies above U+FFFF, is written as a pair of
    // surrogate escapes.
    QTest::newRow("sorted keys in ASCII")
        << QStringList{"json", "minify", "--sort-keys", "--ascii"}
        << QByteArray("{\"\xC3\xA9\":1,\"b\":{\"y\":\"\xF0\x9F\x98\x80\",\"x\":0},\"a\":2}") << 0
        << QByteArray("{\"a\":2,\"b\":{\"x\":0,\"y\":\"\\ud83d\\ude00\"},\"\\u00e9\":1}\n") << QByteArray();
    // An escape takes exactly four hex digits, so the b after it is a letter of its own.
    QTest::newRow("unescape keeps a lone surrogate")
        << QStringList{"json", "unescape"} << QByteArray(R"(a\udc00b)") << 0 << QByteArray("a\\udc00b\n")
        << QByteArray();

    QByteArray longValid = QByteArray("QUJD").repeated(400000); // more than one read of a megabyte
    // The input is 1,600,000 valid characters with the bad one at the very end. Output must stay
    // empty, so nothing may be written before the whole input has been checked.
    QTest::newRow("base64 decode writes nothing on failure")
        << QStringList{"base64", "decode"} << longValid + "!" << 1 << QByteArray()
        << QByteArray("Input is not valid Base64.\n");
    // The newline after the input is accepted, and none is added to the output, because decoded
    // bytes must come out unchanged.
    QTest::newRow("base64 decode of valid input")
        << QStringList{"base64", "decode"} << QByteArray("QUJD\n") << 0 << QByteArray("ABC") << QByteArray();

    // Decoding to text first would turn FF into U+FFFD and print %EF%BF%BD. The newline that ends
    // the input is not encoded as %0A. The literal is split because b is a hex digit.
    QTest::newRow("url encode keeps a byte that is not UTF-8")
        << QStringList{"url", "encode"}
        << QByteArray("a\xFF"
                      "b c\n")
        << 0 << QByteArray("a%FFb%20c\n") << QByteArray();
    // C0 AF is a two-byte spelling of the slash and ED A0 80 spells U+D800; UTF-8 allows neither.
    // Each of the five bytes is escaped as it stands.
    QTest::newRow("url encode of an overlong form and an encoded surrogate")
        << QStringList{"url", "encode"} << QByteArray("\xC0\xAF\xED\xA0\x80") << 0
        << QByteArray("%C0%AF%ED%A0%80\n") << QByteArray();
    // The last two bytes begin a three-byte sequence that never ends, and they are still kept.
    QTest::newRow("url encode of UTF-8 and a cut sequence")
        << QStringList{"url", "encode"} << QByteArray("\xC3\xA9/\xE2\x82") << 0
        << QByteArray("%C3%A9%2F%E2%82\n") << QByteArray();

    // Builds 10,001 matching elements, one more than the search reports.
    QByteArray manyMatches("[");
    for (int i = 0; i < 10001; ++i)
        manyMatches += i ? ",\"a\"" : "\"a\"";
    manyMatches += "]";
    // The expected paths run from $[0] to $[9999]; the last match is missing.
    QByteArray firstPaths;
    for (int i = 0; i < 10000; ++i)
        firstPaths += "$[" + QByteArray::number(i) + "]\n";
    // Stopping early still counts as success. The notice goes to standard error, so a script
    // reading the paths never sees it among them.
    QTest::newRow("json search says where it stops")
        << QStringList{"json", "search", "a"} << manyMatches << 0 << firstPaths
        << QByteArray("The search stops at 10,000 matches; there may be more.\n");

    // By default the raw tag is shown as text, and the javascript: link shrinks to its label.
    QTest::newRow("markdown is safe by default")
        << QStringList{"markdown"} << QByteArray("<img src=x onerror=alert(1)> [a](javascript:alert(1))") << 0
        << QByteArray("<p>&lt;img src=x onerror=alert(1)&gt; a</p>\n") << QByteArray();
    QTest::newRow("markdown --unsafe keeps raw HTML")
        << QStringList{"markdown", "--unsafe"} << QByteArray("<b>x</b> [a](javascript:alert(1))") << 0
        << QByteArray("<p><b>x</b> <a href=\"javascript:alert(1)\">a</a></p>\n") << QByteArray();
    // Only the first mark is skipped, and it fills column 1, so the second is refused at column 2.
    QTest::newRow("a second byte order mark is a character")
        << QStringList{"json", "validate"} << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[1]") << 1 << QByteArray()
        << QByteArray("Unexpected character at line 1, column 2\n");

    QTest::newRow("unknown option") << QStringList{"json", "format", "--json5"} << QByteArray("1") << 2
                                    << QByteArray()
                                    << QByteArray(
                                           "Unknown option 'json5'. Run dexaro-cli json format --help.\n");
    QTest::newRow("unknown option of a tool")
        << QStringList{"markdown", "--gfm"} << QByteArray("x") << 2 << QByteArray()
        << QByteArray("Unknown option 'gfm'. Run dexaro-cli markdown --help.\n");
    // The leading dash makes the expression look like an option, so the command line is refused
    // with 2 before the cron tool judges it.
    QTest::newRow("an expression that starts with -")
        << QStringList{"cron", "-1 * * * *"} << QByteArray() << 2 << QByteArray()
        << QByteArray("\"-1 * * * *\" is not an option; put -- before an argument that starts with -.\n");
    // After -- the same text reaches the cron tool, which rejects the minute field itself. That is
    // a failure of the tool and gives 1, not 2.
    QTest::newRow("-- passes it to the tool")
        << QStringList{"cron", "--next", "0", "--", "-1 * * * *"} << QByteArray() << 1 << QByteArray()
        << QByteArray("Minute: \"-1\" is not a valid range\n");
    QTest::newRow("wrong number of arguments")
        << QStringList{"json", "minify", "a", "b"} << QByteArray() << 2 << QByteArray()
        << QByteArray("Wrong number of arguments. Run dexaro-cli json minify --help.\n");
    QTest::newRow("unknown action") << QStringList{"url", "shout"} << QByteArray() << 2 << QByteArray()
                                    << QByteArray("Unknown action \"shout\": use encode or decode.\n");
    QTest::newRow("unknown tool") << QStringList{"jsn"} << QByteArray() << 2 << QByteArray()
                                  << QByteArray(
                                         "Unknown tool \"jsn\". Run dexaro-cli --help for the list.\n");
    // Without --jsonc a trailing comma is an error, noticed at the closing bracket in column 4.
    QTest::newRow("a failing tool exits 1")
        << QStringList{"json", "minify"} << QByteArray("[1,]") << 1 << QByteArray()
        << QByteArray("Unexpected character at line 1, column 4\n");
}

void TestCliUsage::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const CliRun run = runCli(arguments, input);
    // Comparing standard error first puts the program's own message into the test log when a run
    // goes wrong.
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
}

void TestCliUsage::jsonDiffExitCodes_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    const QStringList none;
    // Key order does not matter and numbers are compared by value: 1 equals 1e0 and 2 equals 2.0.
    QTest::newRow("equivalent") << none << QByteArray(R"({"a":1,"b":2})")
                                << QByteArray(R"({"b":2.0,"a":1e0})") << 0 << QByteArray() << QByteArray();
    // A difference is a result, so it goes to standard output and standard error stays empty. The
    // three escaped bytes are an arrow in UTF-8.
    QTest::newRow("different") << none << QByteArray(R"({"a":1})") << QByteArray(R"({"a":2})") << 1
                               << QByteArray("~ $.a  1 \xE2\x86\x92 2\n") << QByteArray();
    // Exit code 1 already means "differs" here, so a document that cannot be read needs 2. The
    // message calls the second file Modified.
    QTest::newRow("invalid side") << none << QByteArray(R"({"a":1})") << QByteArray("{") << 2 << QByteArray()
                                  << QByteArray("Modified: Unterminated object at line 1, column 2\n");
    // The output is a JSON Patch. Its paths are JSON Pointers, so /b/1 is the second element of b.
    QTest::newRow("patch") << QStringList{"--patch"} << QByteArray(R"({"a":1,"b":[1,2]})")
                           << QByteArray(R"({"a":2,"b":[1]})") << 1
                           << QByteArray("[\n  {\"op\":\"replace\",\"path\":\"/a\",\"value\":2},\n"
                                         "  {\"op\":\"remove\",\"path\":\"/b/1\"}\n]\n")
                           << QByteArray();
    // Equal documents still print an empty array, so a program reading the patch always gets valid
    // JSON.
    QTest::newRow("empty patch") << QStringList{"--patch"} << QByteArray("[1]") << QByteArray("[1.0]") << 0
                                 << QByteArray("[]\n") << QByteArray();
    // One argument names several keys, with a space allowed after the comma. The key at is ignored
    // although it sits inside n.
    QTest::newRow("ignored keys") << QStringList{"--ignore-keys", "etag, at"}
                                  << QByteArray(R"({"a":1,"etag":"x","n":{"at":1}})")
                                  << QByteArray(R"({"a":1,"etag":"y","n":{"at":2}})") << 0 << QByteArray()
                                  << QByteArray();
    QTest::newRow("comments on both sides") << QStringList{"--jsonc"} << QByteArray("// l\n[1,]")
                                            << QByteArray("[1 /* r */]") << 0 << QByteArray() << QByteArray();
}

void TestCliUsage::jsonDiffExitCodes()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const QString leftPath = m_dir.filePath("left.json");
    const QString rightPath = m_dir.filePath("right.json");
    // Each file is closed when its pass through the loop ends, so both are complete on disk before
    // the command reads them.
    for (const auto &[path, bytes] : {std::pair{leftPath, left}, std::pair{rightPath, right}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const CliRun run = runCli(QStringList{"json", "diff"} + options + QStringList{leftPath, rightPath});
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
}

void TestCliUsage::helpLayout_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("overview") << QStringList{"--help"};
    // Every tool the overview lists, and the actions with options of their own.
    const CliRun overview = runCli({"--help"});
    // The heading with its newline is 7 characters long, so the text starts at the first tool.
    const QByteArray tools = overview.out.mid(overview.out.indexOf("Tools:\n") + 7);
    // The list ends at the first blank line. Each line must begin with the tool's name, since its
    // first word becomes the argument.
    for (const QByteArray &line : tools.left(tools.indexOf("\n\n")).split('\n')) {
        const QString tool = QString::fromUtf8(line.trimmed().split(' ').first());
        QTest::newRow(qPrintable(tool)) << QStringList{tool, "--help"};
    }
    // The overview lists tools but not their actions, so these have to be named by hand.
    for (const char *action : {"format", "diff", "search"})
        QTest::newRow(qPrintable(QStringLiteral("json ") + action)) << QStringList{"json", action, "--help"};
    for (const char *action : {"convert", "detect", "to-base64", "from-base64"})
        QTest::newRow(qPrintable(QStringLiteral("image ") + action))
            << QStringList{"image", action, "--help"};
}

// Usage line, blank line, description within 79 columns, then sections each
// after one blank line; the options always list -h, --help.
void TestCliUsage::helpLayout()
{
    QFETCH(QStringList, arguments);
    const CliRun run = runCli(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QString help = QString::fromUtf8(run.out);
    const QStringList lines = help.split(QLatin1Char('\n'));
    // Everything before the final --help belongs in the usage line: json, format, --help gives "
    // json format". The overview has no tool name and adds nothing.
    const QString command = arguments.first() == QLatin1String("--help")
                                ? QString()
                                : QLatin1Char(' ') + arguments.mid(0, arguments.size() - 1).join(u' ');
    QVERIFY2(lines.first().startsWith(QStringLiteral("Usage: dexaro-cli") + command + QLatin1Char(' ')),
             qPrintable(lines.first()));
    // value() returns an empty string past the end of the list, so output that is too short fails
    // the check and does not crash the test.
    QVERIFY2(lines.value(1).isEmpty() && !lines.value(2).isEmpty(), qPrintable(help));
    QVERIFY2(help.endsWith(QLatin1Char('\n')) && !help.endsWith(QLatin1String("\n\n")), qPrintable(help));
    // Three newlines in a row would be two blank lines, so sections stay exactly one apart.
    QVERIFY2(!help.contains(QLatin1String("\n\n\n")), qPrintable(help));
    QVERIFY2(help.contains(QLatin1String("\n\nOptions:\n")), qPrintable(help));
    // The number of spaces before the description is left open, because the column may differ from
    // one tool to another. Being static, the pattern is built once for all rows.
    static const QRegularExpression helpOption(QStringLiteral("\n  -h, --help +Show this help\\.\n"));
    QVERIFY2(help.contains(helpOption), qPrintable(help));
    for (const QString &line : lines)
        QVERIFY2(line.size() <= 79, qPrintable(line));
}

QTEST_GUILESS_MAIN(TestCliUsage)
#include "tst_cli_usage.moc"
