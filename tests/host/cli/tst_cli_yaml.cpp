/*
 * Runs dexaro-cli with the yaml command through runCli and compares the exit code and both output
 * streams with exact bytes. Most cases are rows of convert_data, which convert() runs one at a
 * time with the input handed over by runCli. readsFile covers the other way in, a path as the last
 * argument. Exit code 1 stands for a document that cannot be parsed and 2 for a command line that
 * is refused.
 */
#include "CliRunner.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// dexaro-cli yaml: both directions, options, warnings on standard error and
// the exit codes of faults.
class TestCliYaml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void convert_data();
    void convert();
    void readsFile();
};

void TestCliYaml::initTestCase()
{
    // Checked first, so that a missing program is reported once with its path and not as a failure
    // of every row.
    QVERIFY2(QFileInfo(cliPath()).isExecutable(), qPrintable(cliPath()));
}

void TestCliYaml::convert_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // The keys come out in the order of the source, b before a, and are not sorted.
    QTest::newRow("to-json indented")
        << QStringList{"yaml", "to-json"} << QByteArray("b: 1\na: [x]\n") << 0
        << QByteArray("{\n  \"b\": 1,\n  \"a\": [\n    \"x\"\n  ]\n}\n") << QByteArray();
    // Two documents in one stream become the elements of one outer array. The hexadecimal 0x1F
    // turns into 31, as JSON has no such notation, while 1e3 is valid JSON and keeps its spelling.
    QTest::newRow("to-json one line")
        << QStringList{"yaml", "to-json", "--indent", "0"} << QByteArray("- 0x1F\n- 1e3\n---\nz\n") << 0
        << QByteArray("[[31,1e3],\"z\"]\n") << QByteArray();
    QTest::newRow("to-json tab") << QStringList{"yaml", "to-json", "--indent", "tab"} << QByteArray("[1]")
                                 << 0 << QByteArray("[\n\t1\n]\n") << QByteArray();
    // Warnings leave the exit code at 0 and standard output as pure JSON. The columns count from
    // 1: .nan starts at 2, just after the bracket, and 11 is the place of the value y, not of its
    // tag at 8.
    QTest::newRow("warnings on stderr")
        << QStringList{"yaml", "to-json", "--indent", "0"} << QByteArray("[.nan, !x y]") << 0
        << QByteArray("[\".nan\",\"y\"]\n")
        << QByteArray("warning: JSON has no number for .nan: it was written as the string \".nan\" (line 1, "
                      "column 2).\nwarning: The tag !x is not part of the YAML core schema: the value was "
                      "converted as if it had no tag (line 1, column 11).\n");
    // Column 5 is the second colon, the one that would start a mapping inside the value of a.
    QTest::newRow("yaml error") << QStringList{"yaml", "to-json"} << QByteArray("a: b: c\n") << 1
                                << QByteArray()
                                << QByteArray(
                                       "Invalid nested block mapping on the same line at line 1, column 5\n");
    // The string "1" has to keep its quotes, or it would read back as a number. The text with a
    // line break becomes a literal block, and the minus in |- says that it has no line break at
    // its end.
    QTest::newRow("from-json") << QStringList{"yaml", "from-json"}
                               << QByteArray(R"({"k":["1",true],"s":"a\nb"})") << 0
                               << QByteArray("k:\n  - \"1\"\n  - true\ns: |-\n  a\n  b\n") << QByteArray();
    QTest::newRow("from-json four") << QStringList{"yaml", "from-json", "--indent", "4"}
                                    << QByteArray(R"({"a":{"b":1}})") << 0 << QByteArray("a:\n    b: 1\n")
                                    << QByteArray();
    // The reverse of joining documents into an array: each element gets its own document, started
    // by ---.
    QTest::newRow("from-json documents")
        << QStringList{"yaml", "from-json", "--documents"} << QByteArray("[1,{\"a\":2}]") << 0
        << QByteArray("---\n1\n---\na: 2\n") << QByteArray();
    // Column 6 is the closing brace, found where the value of a should start.
    QTest::newRow("json error") << QStringList{"yaml", "from-json"} << QByteArray("{\"a\":}") << 1
                                << QByteArray() << QByteArray("Unexpected character at line 1, column 6\n");
    // The value 9 is just above the upper limit. The range belongs to from-json: to-json also
    // takes 0 and tab.
    QTest::newRow("bad indent") << QStringList{"yaml", "from-json", "--indent", "9"} << QByteArray("1") << 2
                                << QByteArray()
                                << QByteArray("The indent must be a number of spaces from 2 to 8.\n");
    // No message is given, so convert() checks just the exit code and the empty standard output.
    QTest::newRow("documents only from json") << QStringList{"yaml", "to-json", "--documents"}
                                              << QByteArray("1") << 2 << QByteArray() << QByteArray();
    QTest::newRow("unknown action") << QStringList{"yaml", "convert"} << QByteArray() << 2 << QByteArray()
                                    << QByteArray(
                                           "Unknown action \"convert\". Run dexaro-cli yaml --help.\n");
}

void TestCliYaml::convert()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const CliRun run = runCli(arguments, input);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    // Success must leave standard error exactly as the row says, even empty. A failure with an
    // empty err column is not compared.
    if (!err.isEmpty() || exitCode == 0)
        QCOMPARE(run.err, err);
}

void TestCliYaml::readsFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.yaml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("list:\n  - &x {a: 1}\n  - *x\n");
    // Closing flushes the text to disk. Without it the other process could find an empty file,
    // since this object is still alive during the run.
    file.close();
    const CliRun run = runCli({"yaml", "to-json", "--indent", "0", path});
    QCOMPARE(run.exitCode, 0);
    // The alias *x stands for the mapping anchored as &x, and JSON has no references, so the
    // mapping is written out twice.
    QCOMPARE(run.out, QByteArray("{\"list\":[{\"a\":1},{\"a\":1}]}\n"));
}

QTEST_GUILESS_MAIN(TestCliYaml)
#include "tst_cli_yaml.moc"
