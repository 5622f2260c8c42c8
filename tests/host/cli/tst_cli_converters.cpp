#include "CliRunner.h"

#include <QFileInfo>
#include <QTest>

// The small converter commands: case, base, html and gzip.
class TestCliConverters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commands_data();
    void commands();
};

void TestCliConverters::initTestCase()
{
    QVERIFY2(QFileInfo(cliPath()).isExecutable(), qPrintable(cliPath()));
}

void TestCliConverters::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("errStart");

    QTest::newRow("case one") << QStringList{"case", "--to", "snake"}
                              << QByteArray("XMLHttpRequest\nfooBar\n") << 0
                              << QByteArray("xml_http_request\nfoo_bar\n") << QByteArray();
    QTest::newRow("case one adds a final break")
        << QStringList{"case", "--to", "kebab"} << QByteArray("fooBar") << 0 << QByteArray("foo-bar\n")
        << QByteArray();
    QTest::newRow("case all")
        << QStringList{"case"} << QByteArray("fooBar\n") << 0
        << QByteArray("camelCase: fooBar\nPascalCase: FooBar\nsnake_case: foo_bar\nCONSTANT_CASE: FOO_BAR\n"
                      "kebab-case: foo-bar\nTrain-Case: Foo-Bar\ndot.case: foo.bar\nTitle Case: Foo Bar\n"
                      "Sentence case: Foo bar\nlower case: foobar\nUPPER CASE: FOOBAR\n")
        << QByteArray();
    QTest::newRow("case all of several lines")
        << QStringList{"case"} << QByteArray("a b\nc d\n") << 0
        << QByteArray("camelCase:\naB\ncD\n\nPascalCase:\nAB\nCD\n\nsnake_case:\na_b\nc_d\n\n"
                      "CONSTANT_CASE:\nA_B\nC_D\n\nkebab-case:\na-b\nc-d\n\nTrain-Case:\nA-B\nC-D\n\n"
                      "dot.case:\na.b\nc.d\n\nTitle Case:\nA B\nC D\n\nSentence case:\nA b\nC d\n\n"
                      "lower case:\na b\nc d\n\nUPPER CASE:\nA B\nC D\n")
        << QByteArray();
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
    const CliRun run = runCli(arguments, input);
    QCOMPARE(run.out, out);
    QVERIFY2(run.err.contains(errStart), run.err.constData());
    QCOMPARE(run.exitCode, exitCode);
}

QTEST_APPLESS_MAIN(TestCliConverters)
#include "tst_cli_converters.moc"
