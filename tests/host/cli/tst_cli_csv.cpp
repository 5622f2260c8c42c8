/*
 * Feeds JSON to the csv and xlsx tools on standard input and checks what comes back byte for byte.
 * csv() runs the conversions that succeed and errors() the ones that fail, each on rows from its
 * own data function, with a failure leaving standard output empty. The xlsx test writes a workbook
 * to a temporary folder and looks for cell markup in the file itself.
 */
#include "CliRunner.h"

#include <QTemporaryDir>
#include <QTest>

class TestCliCsv : public QObject
{
    Q_OBJECT

private slots:
    void csv_data();
    void csv();
    void errors_data();
    void errors();
    void xlsxRowsFromPath();
};

void TestCliCsv::csv_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("out");

    // The array under data supplies the rows although meta sits beside it. The comma in the first
    // note forces quotes, and the second note starts with =, so it gets an apostrophe unless
    // --keep-formulas is given.
    const QByteArray api = R"({"data":[{"id":1,"note":"a, b"},{"id":2,"note":"=2+2"}],"meta":{"page":1}})";
    QTest::newRow("automatic rows") << QStringList{"csv"} << api
                                    << QByteArray("id,note\r\n1,\"a, b\"\r\n2,\"'=2+2\"\r\n");
    // With $ the whole object is one row, so the array in a becomes JSON text in one cell, its
    // quotes doubled.
    QTest::newRow("root on request") << QStringList{"csv", "--path", "$"}
                                     << QByteArray(R"({"a":[{"x":1}],"b":2})")
                                     << QByteArray("a,b\r\n\"[{\"\"x\"\":1}]\",2\r\n");
    QTest::newRow("filter as rows") << QStringList{"csv", "--path", "$.data[?@.id > 1]"} << api
                                    << QByteArray("id,note\r\n2,\"'=2+2\"\r\n");
    QTest::newRow("formulas kept") << QStringList{"csv", "--keep-formulas"} << api
                                   << QByteArray("id,note\r\n1,\"a, b\"\r\n2,=2+2\r\n");
    QTest::newRow("byte order mark") << QStringList{"csv", "--bom"} << QByteArray(R"([{"k":"\u00e9"}])")
                                     << QByteArray("\xEF\xBB\xBFk\r\n\xC3\xA9\r\n");
    // The raw string leaves \r\n to the JSON parser, while the expected text holds the real bytes.
    QTest::newRow("line breaks quoted")
        << QStringList{"csv"} << QByteArray(R"([{"k":"a\r\nb"}])") << QByteArray("k\r\n\"a\r\nb\"\r\n");
}

void TestCliCsv::csv()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, out);
    const CliRun run = runCli(arguments, input);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, out);
}

void TestCliCsv::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("err");

    // The path is seven characters long, so the missing selector is reported at column 8, just
    // past its end.
    QTest::newRow("invalid path") << QStringList{"csv", "--path", "$.data["}
                                  << QByteArray(
                                         "Expected a selector: a quoted name, '*', an index, a slice or a "
                                         "filter at column 8\n");
    QTest::newRow("path selects nothing")
        << QStringList{"csv", "--path", "$.nope"}
        << QByteArray("The path $.nope selects nothing, so there are no rows to export.\n");
    QTest::newRow("xlsx path selects nothing")
        << QStringList{"xlsx", "--path", "$.nope", "-o", "-"}
        << QByteArray("The path $.nope selects nothing, so there are no rows to export.\n");
}

void TestCliCsv::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, err);
    const CliRun run = runCli(arguments, R"({"data":[{"a":1}]})");
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, err);
}

void TestCliCsv::xlsxRowsFromPath()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("rows.xlsx"));
    // Row 1 of the sheet is the header, so the second record of list lands in A3. The array x is
    // there to show that rows outside the path stay out.
    const CliRun run =
        runCli({"xlsx", "--path", "$.list", "-o", out}, R"({"list":[{"a":1},{"a":2}],"x":[{"b":1}]})");
    QCOMPARE(run.exitCode, 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray workbook = file.readAll();
    // Entries are stored uncompressed, so the sheet's cells are readable in place.
    QVERIFY(workbook.contains(R"(<c r="A3"><v>2</v></c>)"));
    QVERIFY(!workbook.contains(">b<"));
}

QTEST_GUILESS_MAIN(TestCliCsv)
#include "tst_cli_csv.moc"
