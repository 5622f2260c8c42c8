/*
 * Generates batches of UUIDs and checks the form of each line, the number of lines and, where the
 * row asks for it, that they come out in ascending order without repeats.
 */
#include "CliRunner.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

class TestCliUuid : public QObject
{
    Q_OBJECT

private slots:
    void versions_data();
    void versions();
};

void TestCliUuid::versions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("sorted");
    QTest::newRow("v4") << QStringList{"uuid", "-n", "50"}
                        << "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$" << false;
    // Many more than fit one millisecond's counter: still in order.
    QTest::newRow("v7") << QStringList{"uuid", "--v7", "-n", "20000"}
                        << "^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$" << true;
    // Without hyphens there are 32 digits: 12, then the version 7, 3 more, the variant digit and
    // the last 15.
    QTest::newRow("v7 upper, no hyphens") << QStringList{"uuid", "--v7", "-u", "--no-hyphens", "-n", "100"}
                                          << "^[0-9A-F]{12}7[0-9A-F]{3}[89AB][0-9A-F]{15}$" << true;
}

void TestCliUuid::versions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, pattern);
    QFETCH(bool, sorted);
    QVERIFY2(QFileInfo(cliPath()).isExecutable(), qPrintable(cliPath()));
    const CliRun run = runCli(arguments);
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromLatin1(run.out).split('\n', Qt::SkipEmptyParts);
    // The expected number is read from the last argument, so each row must end with its count.
    QCOMPARE(lines.size(), arguments.last().toInt());
    const QRegularExpression exact(pattern);
    for (const QString &line : lines)
        QVERIFY2(exact.match(line).hasMatch(), qPrintable(line));
    if (sorted) {
        QStringList inOrder = lines;
        inOrder.sort();
        // Version 7 starts with the time, so sorting the text must leave the order as it was
        // printed.
        QCOMPARE(lines, inOrder);
        // Equal neighbours would pass the sort check; a set drops repeats, so its size exposes
        // them.
        QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), lines.size());
    }
}

QTEST_GUILESS_MAIN(TestCliUuid)
#include "tst_cli_uuid.moc"
