/*
 * Runs the JSON query command and compares its complete output, byte for byte. Successful queries
 * must print one minified array and a newline, holding either the selected values or, with
 * --paths, their locations. Failures must exit with 1, leave standard output empty and say where
 * the query or the document went wrong. Most input arrives on standard input; one test passes a
 * file path instead.
 */
#include "CliRunner.h"

#include <QTemporaryDir>
#include <QTest>

class TestCliJsonQuery : public QObject
{
    Q_OBJECT

private slots:
    void query_data();
    void query();
    void readsFile();
    void errors_data();
    void errors();
};

void TestCliJsonQuery::query_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("out");

    const QByteArray store =
        R"({"store":{"book":[{"price":8.95,"t":"a"},{"price":12,"t":"b"}],"bike":{"price":3}}})";
    // Only the book at 8.95 is below 10; the one at 12 drops out. The newline stands in an
    // ordinary literal, since a raw one would keep the backslash and the n as two characters.
    QTest::newRow("values, minified") << QStringList{"json", "query", "$..book[?@.price < 10]"} << store
                                      << QByteArray(R"([{"price":8.95,"t":"a"}])"
                                                    "\n");
    // The descent reaches the bike's price too, and the paths come in document order.
    QTest::newRow("paths") << QStringList{"json", "query", "--paths", "$..price"} << store
                           << QByteArray(
                                  R"(["$['store']['book'][0]['price']","$['store']['book'][1]['price']",)"
                                  R"("$['store']['bike']['price']"])"
                                  "\n");
    QTest::newRow("nothing selected")
        << QStringList{"json", "query", "$.missing"} << store << QByteArray("[]\n");
    // Only the spaces go. Printing parsed numbers instead could turn 1.50 into 1.5 and 1E+05 into
    // 100000.
    QTest::newRow("numbers as written") << QStringList{"json", "query", "$[*]"}
                                        << QByteArray("[1.50, 1E+05, -0]") << QByteArray("[1.50,1E+05,-0]\n");
    // Two layers of escaping apply. The path quotes names in single quotes, so it's becomes it\'s;
    // the path is then a JSON string, which doubles that backslash. A double quote needs only the
    // JSON layer.
    QTest::newRow("awkward names in paths") << QStringList{"json", "query", "--paths", "$.*"}
                                            << QByteArray(R"({"it's":1,"say \"hi\"":2,"tab\t":3})")
                                            << QByteArray(R"(["$['it\\'s']","$['say \"hi\"']","$['tab\\t']"])"
                                                          "\n");
    // The final e is written as \x65 because a plain e is a hex digit and would be read as part of
    // \x9f.
    QTest::newRow("non-ASCII kept") << QStringList{"json", "query", "$.*"}
                                    << QByteArray("{\"k\":\"gr\xc3\xb6\xc3\x9f\x65\"}")
                                    << QByteArray("[\"gr\xc3\xb6\xc3\x9f\x65\"]\n");
}

void TestCliJsonQuery::query()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, out);
    const CliRun run = runCli(arguments, input);
    // Checked first, so that a failing run shows its message and not just a wrong exit code.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, out);
}

void TestCliJsonQuery::readsFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"a":[10,20,30]})");
    // Closing flushes the data, so the command finds the whole document.
    file.close();
    // The slice starts one element from the end, which leaves 30.
    const CliRun run = runCli({"json", "query", "$.a[-1:]", path});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("[30]\n"));
}

void TestCliJsonQuery::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("err");

    // Counting from 1, the single = is the eighth character of the query.
    QTest::newRow("invalid query") << QStringList{"json", "query", "$[?@.a = 1]"} << QByteArray("{}")
                                   << QByteArray("Expected ',' or ']' at column 8\n");
    // The wildcard may select many nodes, while length() takes one value. Column 11 is the @ where
    // the argument starts.
    QTest::newRow("not well-typed") << QStringList{"json", "query", "$[?length(@.*) > 1]"} << QByteArray("{}")
                                    << QByteArray(
                                           "Argument 1 of length() must be a value: a literal, a singular "
                                           "query (names and indices only) or a function that returns a "
                                           "value at column 11\n");
    // The document is one character long, so the error lies just past its end, at column 2.
    QTest::newRow("invalid document") << QStringList{"json", "query", "$"} << QByteArray("{")
                                      << QByteArray("Unterminated object at line 1, column 2\n");
}

void TestCliJsonQuery::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, err);
    const CliRun run = runCli(arguments, input);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, err);
}

QTEST_GUILESS_MAIN(TestCliJsonQuery)
#include "tst_cli_json_query.moc"
