/*
 * Checks the route from JSON text to CSV text, and the choice of which part of a document becomes
 * the rows. The CSV tests run JSON through XlsxWriter::table and compare what csv or csvBytes
 * makes of the result, with python3 as an outside reader. The path tests ask XlsxRows which arrays
 * can serve as rows, then give JSONPath queries to XlsxWriter::table and check headers, row counts
 * and error messages. The tests share no state, so their order does not matter.
 */
#include "core/errors/ToolException.h"
#include "core/json/JsonTools.h"
#include "core/json/path/JsonPath.h"
#include "core/xlsx/XlsxRows.h"
#include "core/xlsx/XlsxWriter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace dexaro;

using Choices = QList<XlsxRowsChoice>;

// A slot whose name ends in _data is not a test itself. QtTest runs it first to fill a table, then
// runs the slot of the same name without the suffix once per row. Renaming one of a pair without
// the other leaves QFETCH with no data.
class TestXlsxCsv : public QObject
{
    Q_OBJECT

private slots:
    void quoting_data();
    void quoting();
    void sparseRowsKeepTheirColumns();
    void byteOrderMark();
    void pythonReadsItBack();
    void choices_data();
    void choices();
    void automaticPath_data();
    void automaticPath();
    void rowsFromPath_data();
    void rowsFromPath();
    void rowsFromPathFailures_data();
    void rowsFromPathFailures();
};

// One text cell under the header "h", written with formulas neutralised.
void TestXlsxCsv::quoting_data()
{
    QTest::addColumn<QString>("value"); // a JSON value
    QTest::addColumn<QString>("field");

    QTest::newRow("plain") << "\"abc\""
                           << "abc";
    QTest::newRow("empty string") << "\"\""
                                  << "";
    QTest::newRow("null is empty") << "null"
                                   << "";
    QTest::newRow("comma") << "\"a,b\""
                           << "\"a,b\"";
    QTest::newRow("quote doubled") << R"("say \"hi\"")"
                                   << R"("say ""hi""")";
    QTest::newRow("line feed") << R"("a\nb")"
                               << "\"a\nb\"";
    QTest::newRow("carriage return") << R"("a\rb")"
                                     << "\"a\rb\"";
    QTest::newRow("CRLF") << R"("a\r\nb")"
                          << "\"a\r\nb\"";
    QTest::newRow("leading space") << "\" a\""
                                   << "\" a\"";
    QTest::newRow("trailing space") << "\"a \""
                                    << "\"a \"";
    QTest::newRow("inner space only") << "\"a b\""
                                      << "a b";
    QTest::newRow("semicolon is plain") << "\"a;b\""
                                        << "a;b";
    QTest::newRow("non-ASCII") << QStringLiteral("\"größe 😀\"") << QStringLiteral("größe 😀");
    QTest::newRow("number as written") << "1.50e+3"
                                       << "1.50e+3";
    // The cell's type decides, not its first character: the JSON number -5 stays bare, while the
    // text "-x" below gets an apostrophe.
    QTest::newRow("negative number is not a formula") << "-5"
                                                      << "-5";
    QTest::newRow("boolean") << "true"
                             << "true";
    QTest::newRow("array as JSON") << "[1,\"a\"]"
                                   << R"("[1,""a""]")";
    // Text that starts with =, +, -, @ or a tab gets an apostrophe in front, so a spreadsheet
    // shows it instead of computing it. The field is then quoted too, even when it holds no comma
    // or quote.
    QTest::newRow("formula") << "\"=SUM(A1:A2)\""
                             << "\"'=SUM(A1:A2)\"";
    QTest::newRow("plus") << "\"+1 555\""
                          << "\"'+1 555\"";
    QTest::newRow("minus text") << "\"-x\""
                                << "\"'-x\"";
    QTest::newRow("at sign") << "\"@cmd\""
                             << "\"'@cmd\"";
    QTest::newRow("leading tab") << R"("\tx")"
                                 << "\"'\tx\"";
    QTest::newRow("formula with quote") << R"("=\"x\"")"
                                        << R"("'=""x""")";
}

void TestXlsxCsv::quoting()
{
    QFETCH(QString, value);
    QFETCH(QString, field);
    // The value is pasted in as it is, so a row must supply complete JSON, with its own quotes
    // around a string.
    const XlsxTable table = XlsxWriter::table(QStringLiteral("[{\"h\":%1}]").arg(value));
    QCOMPARE(XlsxWriter::csv(table, XlsxWriter::CsvFormulas::neutralise),
             QStringLiteral("h\r\n") + field + QStringLiteral("\r\n"));
    // Kept formulas are the text as it is, quoted only when the text needs it.
    if (field.startsWith(QLatin1String("\"'"))) {
        // None of the source texts that get here holds an apostrophe, so one in the output could
        // come only from the prefix. A new formula row with an apostrophe in its text would fail
        // this check.
        const QString kept = XlsxWriter::csv(table, XlsxWriter::CsvFormulas::keep);
        QVERIFY(!kept.contains(QLatin1String("'")));
    }
}

void TestXlsxCsv::sparseRowsKeepTheirColumns()
{
    // Columns follow the order in which their keys are first met. The item {} has no keys, so it
    // is written as the text {} under value. Each line has three commas whatever its item holds:
    // {"c":3,"a":4} becomes 4,,3, and fields can be matched by position.
    const XlsxTable table = XlsxWriter::table(QStringLiteral(R"([{"a":1},{"b":2},{"c":3,"a":4},{}])"));
    QCOMPARE(XlsxWriter::csv(table, XlsxWriter::CsvFormulas::neutralise),
             QStringLiteral("a,b,c,value\r\n1,,,\r\n,2,,\r\n4,,3,\r\n,,,{}\r\n"));
    const XlsxTable one = XlsxWriter::table(QStringLiteral(R"([{"a":null}])"));
    QCOMPARE(XlsxWriter::csv(one, XlsxWriter::CsvFormulas::neutralise), QStringLiteral("a\r\n\r\n"));
}

void TestXlsxCsv::byteOrderMark()
{
    const XlsxTable table = XlsxWriter::table(QStringLiteral(R"({"k":"é"})"));
    // The k after \xBF is the header. It ends the escape because it is not a hex digit; a header
    // starting with a to f would be read as part of the escape.
    QCOMPARE(XlsxWriter::csvBytes(table, XlsxWriter::CsvFormulas::neutralise, true),
             QByteArray("\xEF\xBB\xBFk\r\n\xC3\xA9\r\n"));
    QCOMPARE(XlsxWriter::csvBytes(table, XlsxWriter::CsvFormulas::neutralise, false),
             QByteArray("k\r\n\xC3\xA9\r\n"));
}

// Python's csv module, a widely used reader, gets every field back.
void TestXlsxCsv::pythonReadsItBack()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    const QString json = QStringLiteral(
        R"([{"a":"x,y","b":"say \"hi\"","c":"two\r\nlines","d":" pad ","e":"","f":"größe"},{"a":1,"f":"=1+1"}])");
    // Formulas are kept so that =1+1 comes back unchanged, and the byte order mark is left out
    // because Python's utf-8 codec would leave it in front of the first header.
    const QByteArray csv =
        XlsxWriter::csvBytes(XlsxWriter::table(json), XlsxWriter::CsvFormulas::keep, false);
    QProcess process;
    process.start(python,
                  {QStringLiteral("-c"),
                   QStringLiteral("import csv,io,json,sys;"
                                  "rows=list(csv.reader(io.StringIO(sys.stdin.buffer.read().decode('utf-8'),"
                                  "newline='')));print(json.dumps(rows))")});
    process.write(csv);
    // Gives Python the end of its input. Without this, read() would wait for more and
    // waitForFinished would run into its 30 seconds.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
             QStringLiteral(
                 R"([["a", "b", "c", "d", "e", "f"], ["x,y", "say \"hi\"", "two\r\nlines", " pad ", "", )"
                 R"("gr\u00f6\u00dfe"], ["1", "", "", "", "", "=1+1"]])"));
}

void TestXlsxCsv::choices_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<Choices>("choices");

    QTest::newRow("root array is not a choice") << R"([{"a":1}])" << Choices{};
    QTest::newRow("one array") << R"({"data":[{"a":1},{"a":2}],"meta":{"n":2}})"
                               << Choices{{"$['data']", "$.data", 2}};
    // z leads with 3 rows; x and w tie at 1 and keep their document order.
    QTest::newRow("largest first, then document order")
        << R"({"x":[{"a":1}],"y":{"z":[{"b":1},{"b":2},{"b":3}]},"w":[{"c":1}]})"
        << Choices{{"$['y']['z']", "$.y.z", 3}, {"$['x']", "$.x", 1}, {"$['w']", "$.w", 1}};
    // The search goes on inside the items of an array already found. The first tags offers 2 rows,
    // the empty second one is left out, and the tie with data puts the outer array first.
    QTest::newRow("nested in items") << R"({"data":[{"tags":[{"t":1},{"t":2}]},{"tags":[]}]})"
                                     << Choices{{"$['data']", "$.data", 2},
                                                {"$['data'][0]['tags']", "$.data[0].tags", 2}};
    // a mixes an object with a number, b is empty and d holds null. c holds an array instead of
    // objects, so it is passed over, but its inner array qualifies.
    QTest::newRow("mixed and empty arrays are not")
        << R"({"a":[{"x":1},2],"b":[],"c":[[{"x":1}]],"d":[null]})" << Choices{{"$['c'][0]", "$.c[0]", 1}};
    QTest::newRow("awkward key") << R"({"it's data":[{"a":1}]})"
                                 << Choices{{R"($['it\'s data'])", R"($["it's data"])", 1}};
}

void TestXlsxCsv::choices()
{
    QFETCH(QString, document);
    QFETCH(Choices, choices);
    const JsonValuePtr root = JsonTools::parse(document);
    QCOMPARE(XlsxRows::choices(*root), choices);
    // Every offered path is a query that finds its array again.
    for (const XlsxRowsChoice &choice : choices)
        QCOMPARE(XlsxRows::rowValues(*root, choice.path).size(), choice.rows);
}

void TestXlsxCsv::automaticPath_data()
{
    // A path other than $ is expected only where one array of objects can be reached through
    // objects alone. With two such arrays, or none, the whole document is used.
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("path");

    QTest::newRow("API response") << R"({"data":[{"a":1}],"meta":{"page":1}})"
                                  << "$['data']";
    QTest::newRow("deeper in objects") << R"({"response":{"items":[{"a":1}]}})"
                                       << "$['response']['items']";
    QTest::newRow("arrays inside rows do not count") << R"({"data":[{"tags":[{"t":1}]}],"total":1})"
                                                     << "$['data']";
    QTest::newRow("two arrays: the root") << R"({"users":[{"a":1}],"groups":[{"b":1}]})"
                                          << "$";
    QTest::newRow("no array: the root") << R"({"a":{"b":1}})"
                                        << "$";
    QTest::newRow("array root stays") << R"([{"data":[{"a":1}]}])"
                                      << "$";
    QTest::newRow("array of scalars: the root") << R"({"ids":[1,2,3]})"
                                                << "$";
}

void TestXlsxCsv::automaticPath()
{
    QFETCH(QString, document);
    QFETCH(QString, path);
    QCOMPARE(XlsxRows::automaticPath(*JsonTools::parse(document)), path);
}

void TestXlsxCsv::rowsFromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<int>("rows");

    QTest::newRow("root is one row") << "$" << QStringList{"data", "meta.n"} << 1;
    QTest::newRow("empty path is the root") << "" << QStringList{"data", "meta.n"} << 1;
    QTest::newRow("one array: its items") << "$.data" << QStringList{"id", "tags"} << 3;
    // The filter selects the items with id 2 and 3. The header tags is gone because only the first
    // item has that key.
    QTest::newRow("several nodes: each a row") << "$.data[?@.id > 1]" << QStringList{"id"} << 2;
    QTest::newRow("one object is one row") << "$.meta" << QStringList{"n"} << 1;
    QTest::newRow("scalars are rows of value") << "$.data[*].id" << QStringList{"value"} << 3;
}

void TestXlsxCsv::rowsFromPath()
{
    QFETCH(QString, path);
    QFETCH(QStringList, headers);
    QFETCH(int, rows);
    const QString json = QStringLiteral(R"({"data":[{"id":1,"tags":[]},{"id":2},{"id":3}],"meta":{"n":3}})");
    const XlsxTable table = XlsxWriter::table(json, path);
    QCOMPARE(table.headers, headers);
    QCOMPARE(table.rows.size(), rows);
}

void TestXlsxCsv::rowsFromPathFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");

    QTest::newRow("selects nothing") << "$.missing"
                                     << "The path $.missing selects nothing, so there are no rows to export.";
    QTest::newRow("empty array") << "$.empty"
                                 << "The JSON array is empty, so there are no rows to export.";
    // The query is 7 characters long, so column 8 is just past its end.
    QTest::newRow("invalid query") << "$.data["
                                   << "Expected a selector: a quoted name, '*', an index, a slice or "
                                      "a filter at column 8";
}

void TestXlsxCsv::rowsFromPathFailures()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    try {
        XlsxWriter::table(QStringLiteral(R"({"data":[{"a":1}],"empty":[]})"), path);
        // Returns from the test when nothing was thrown, so a missing error cannot pass unnoticed.
        QFAIL("no failure");
    } catch (const ToolException &e) {
        QCOMPARE(e.message(), message);
    }
}

// This main creates no QCoreApplication. The Python test works without an event loop because
// waitForFinished does the waiting itself. The include below is needed because a Q_OBJECT class is
// defined in a .cpp file.
QTEST_APPLESS_MAIN(TestXlsxCsv)
#include "tst_xlsxcsv.moc"
