/*
 * Runs dexaro-cli with the xml command through runCli and compares the exit code, standard output
 * and standard error with what is expected. Two of the tests are tables: each _data slot fills the
 * rows, and Qt Test calls the slot of the same name once per row, which fetches the columns by
 * name. The schema that validateAgainstSchema passes with --xsd is written once by initTestCase,
 * so that slot has to succeed before the others can mean anything. The last test builds its two
 * documents itself and checks only what must not appear in the output.
 */
#include "CliRunner.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// dexaro-cli xml: format, minify and validate, with and without a schema,
// and the two classic attacks on XML readers.
class TestCliXml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void actions_data();
    void actions();
    void validateAgainstSchema_data();
    void validateAgainstSchema();
    void attacksStayHarmless();

private:
    QTemporaryDir m_dir;
    // Lies inside m_dir, so the path is good only while that directory object lives.
    QString m_schema;
};

// Qt Test calls this before the other slots, and a failed check here stops them all from running.
void TestCliXml::initTestCase()
{
    QVERIFY2(QFileInfo(cliPath()).isExecutable(), qPrintable(cliPath()));
    m_schema = m_dir.filePath(QStringLiteral("order.xsd"));
    // The file is local to this function, so its destructor flushes and closes it before the first
    // run reads the schema.
    QFile file(m_schema);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The schema wants one count inside order, and xs:positiveInteger starts at 1: a count of 3
    // passes and 0 fails.
    file.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
               "  <xs:element name=\"order\"><xs:complexType><xs:sequence>\n"
               "    <xs:element name=\"count\" type=\"xs:positiveInteger\"/>\n"
               "  </xs:sequence></xs:complexType></xs:element>\n"
               "</xs:schema>");
}

// The exit codes in the rows follow one scheme: 0 for success, 1 for a document with a fault and 2
// for a command line that is refused.
void TestCliXml::actions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // Without options the indent is two spaces and comments stay. An element that holds only text,
    // such as b, stays on one line.
    QTest::newRow("format") << QStringList{"xml", "format"} << QByteArray("<a><!--c--><b>x</b></a>") << 0
                            << QByteArray("<a>\n  <!--c-->\n  <b>x</b>\n</a>\n") << QByteArray();
    QTest::newRow("format tab, no comments")
        << QStringList{"xml", "format", "--indent", "tab", "--strip-comments"}
        << QByteArray("<a><!--c--><b>x</b></a>") << 0 << QByteArray("<a>\n\t<b>x</b>\n</a>\n")
        << QByteArray();
    // Minifying drops comments and the white space between elements, but the spaces inside " x "
    // are content and must survive.
    QTest::newRow("minify") << QStringList{"xml", "minify"}
                            << QByteArray("<a>\n  <!--c-->\n  <b> x </b>\n</a>\n") << 0
                            << QByteArray("<a><b> x </b></a>\n") << QByteArray();
    QTest::newRow("minify keeps comments")
        << QStringList{"xml", "minify", "--keep-comments"} << QByteArray("<a>\n  <!--c-->\n</a>") << 0
        << QByteArray("<a><!--c--></a>\n") << QByteArray();
    QTest::newRow("well-formed") << QStringList{"xml", "validate"} << QByteArray("<a/>") << 0
                                 << QByteArray("Well-formed XML\n") << QByteArray();
    // The second line, <b></a>, has seven characters, so column 8 is the place just after the
    // wrong end tag.
    QTest::newRow("not well-formed") << QStringList{"xml", "validate"} << QByteArray("<a>\n<b></a>") << 1
                                     << QByteArray()
                                     << QByteArray(
                                            "Opening and ending tag mismatch: b line 2 and a at line 2, "
                                            "column 8\n");
    QTest::newRow("bad indent") << QStringList{"xml", "format", "--indent", "3"} << QByteArray("<a/>") << 2
                                << QByteArray() << QByteArray("The indent must be 2, 4 or tab.\n");
    // The empty last column does not ask for silence here: with exit code 2, actions() leaves
    // standard error unchecked.
    QTest::newRow("xsd only for validate") << QStringList{"xml", "format", "--xsd", "x.xsd"}
                                           << QByteArray("<a/>") << 2 << QByteArray() << QByteArray();
    QTest::newRow("unknown action") << QStringList{"xml", "pretty"} << QByteArray() << 2 << QByteArray()
                                    << QByteArray("Unknown action \"pretty\". Run dexaro-cli xml --help.\n");
}

void TestCliXml::actions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const CliRun run = runCli(arguments, input);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    // An empty err means "nothing may be printed" only when the run succeeds. For a failing row it
    // means that the wording is left open.
    if (!err.isEmpty() || exitCode == 0)
        QCOMPARE(run.err, err);
}

void TestCliXml::validateAgainstSchema_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("valid") << QByteArray("<order><count>3</count></order>") << 0
                           << QByteArray("Valid: the document matches the schema\n") << QByteArray();
    QTest::newRow("invalid") << QByteArray("<order>\n<count>0</count>\n</order>") << 1 << QByteArray()
                             << QByteArray("Element 'count': '0' is not a valid value of the atomic type "
                                           "'xs:positiveInteger' at line 2\n");
}

void TestCliXml::validateAgainstSchema()
{
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const CliRun run = runCli({"xml", "validate", "--xsd", m_schema}, input);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
}

void TestCliXml::attacksStayHarmless()
{
    // Each entity is ten references to the one before it, so l1 is 10 times "lol" and l9 is 10 to
    // the power of 9 times, about 3 GB when fully expanded.
    QByteArray laughs = "<!DOCTYPE l [<!ENTITY l0 \"lol\">";
    for (int i = 1; i <= 9; ++i)
        laughs += QStringLiteral("<!ENTITY l%1 \"%2\">")
                      .arg(i)
                      .arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10))
                      .toUtf8();
    laughs += "]><r>&l9;</r>";
    const CliRun bomb = runCli({"xml", "minify"}, laughs);
    // The document itself is about 540 bytes, so the limit leaves room to print it with its
    // references intact, but not to expand them far. The exit code is left open: refusing the
    // document passes too.
    QVERIFY(bomb.out.size() < 4000);
    // A single "lol" may come from the declaration of l0, while two in a row can only come from
    // expanding.
    QVERIFY(!bomb.out.contains("lollol"));

    // The entity names a local file whose lines usually include one for root. Both streams are
    // searched, since an error message could quote the content as well.
    const CliRun xxe =
        runCli({"xml", "format"}, "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>");
    QVERIFY(!xxe.out.contains("root:"));
    QVERIFY(!xxe.err.contains("root:"));
}

QTEST_GUILESS_MAIN(TestCliXml)
#include "tst_cli_xml.moc"
