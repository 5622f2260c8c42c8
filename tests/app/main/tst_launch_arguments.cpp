// What `dexaro [--tool] TOOL [FILE]` opens.
#include "app/main/LaunchArguments.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dexaro;

// parses() runs once per row of parses_data(), and the other slots test the name lookup and the
// help text directly. Slots run in declaration order, which matters for the last one because it
// changes the working directory of the whole process.
class TestLaunchArguments : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void everyToolHasAKebabNameThatLeadsBack();
    void helpListsEveryTool();
    void bareWordThatIsAFileIsAFile();
};

void TestLaunchArguments::parses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("tool"); // registry name, or "" for none
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("problemStarts");

    QTest::newRow("nothing") << QStringList() << ""
                             << "" << QStringList();
    QTest::newRow("kebab name") << QStringList{"json-formatter"} << "jsonFormatter"
                                << "" << QStringList();
    QTest::newRow("registry name") << QStringList{"jsonFormatter"} << "jsonFormatter"
                                   << "" << QStringList();
    // Case and underscores do not count when a name is matched, so Char_Inspector finds the same
    // tool as char-inspector.
    QTest::newRow("any case, underscores") << QStringList{"Char_Inspector"} << "charInspector"
                                           << "" << QStringList();
    // A digit opens no new word: base64ToImage becomes base64-to-image, not base-64-to-image.
    QTest::newRow("digits stay with their word") << QStringList{"base64-to-image"} << "base64ToImage"
                                                 << "" << QStringList();
    QTest::newRow("--tool NAME") << QStringList{"--tool", "jwt"} << "jwt"
                                 << "" << QStringList();
    QTest::newRow("--tool=NAME then file") << QStringList{"--tool=sql", "query.txt"} << "sql"
                                           << "query.txt" << QStringList();
    QTest::newRow("tool then file") << QStringList{"json-viewer", "/tmp/a b.json"} << "jsonViewer"
                                    << "/tmp/a b.json" << QStringList();
    QTest::newRow("file alone, by extension") << QStringList{"notes.md"} << "markdown"
                                              << "notes.md" << QStringList();
    // The extension is compared without regard to case, so .JPEG picks the same tool as .jpeg.
    QTest::newRow("image alone") << QStringList{"/home/me/Photo.JPEG"} << "imageConverter"
                                 << "/home/me/Photo.JPEG" << QStringList();
    QTest::newRow("unknown extension goes to the character inspector")
        << QStringList{"data.bin"} << "charInspector"
        << "data.bin" << QStringList();
    // After -- a leading dash no longer marks an option, so --odd-name is taken as the file.
    QTest::newRow("a file named like a tool after --") << QStringList{"jwt", "--", "--odd-name"} << "jwt"
                                                       << "--odd-name" << QStringList();
    // A bare word that names neither a tool nor an existing file is reported, and the request
    // keeps both tool and file empty. The row relies on no file called json-formater in the
    // working directory.
    QTest::newRow("misspelt tool") << QStringList{"json-formater"} << ""
                                   << "" << QStringList{"There is no tool called “json-formater”"};
    // A bad --tool name does not stop the parse: the file is still taken, and its extension picks
    // the tool.
    QTest::newRow("misspelt tool with a file") << QStringList{"--tool", "nope", "x.json"} << "jsonViewer"
                                               << "x.json" << QStringList{"There is no tool called “nope”"};
    QTest::newRow("--tool without a name") << QStringList{"--tool"} << ""
                                           << "" << QStringList{"--tool needs a tool name"};
    // An unknown option is reported and skipped, and the words after it still count.
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "uuid"} << "uuid"
                                    << "" << QStringList{"Unknown option “--frobnicate”."};
    QTest::newRow("two files") << QStringList{"sql", "a.sql", "b.sql"} << "sql"
                               << "a.sql" << QStringList{"Only one file can be opened; ignored: b.sql."};
}

void TestLaunchArguments::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, tool);
    QFETCH(QString, file);
    QFETCH(QStringList, problemStarts);
    const LaunchRequest request = parseLaunchArguments(arguments);
    // The optional tool is turned into its registry name, with an empty string for none, so that
    // one string column can describe both outcomes.
    QCOMPARE(request.tool ? tools::name(*request.tool) : QString(), tool);
    QCOMPARE(request.file, file);
    // The sizes must match before the loop, because a failed QCOMPARE returns here and keeps the
    // index below within request.problems.
    QCOMPARE(request.problems.size(), problemStarts.size());
    for (qsizetype i = 0; i < problemStarts.size(); ++i)
        QVERIFY2(request.problems[i].startsWith(problemStarts[i]), qPrintable(request.problems[i]));
}

// Going from tool to kebab name and back must give the same tool, which also proves that no two
// tools share a kebab name.
void TestLaunchArguments::everyToolHasAKebabNameThatLeadsBack()
{
    for (const Tool tool : tools::all()) {
        const QString kebab = kebabName(tool);
        QVERIFY2(!kebab.isEmpty() && kebab == kebab.toLower() && !kebab.contains(u' '), qPrintable(kebab));
        QCOMPARE(toolFromArgument(kebab), tool);
        QCOMPARE(toolFromArgument(tools::name(tool)), tool);
    }
    // One spelled-out name is needed because the round trip alone would also pass if the words
    // were joined without dashes.
    QCOMPARE(kebabName(Tool::jsonToXlsx), u"json-to-xlsx"_qs);
    QCOMPARE(toolFromArgument(u""_qs), std::nullopt);
    QCOMPARE(toolFromArgument(u"--"_qs), std::nullopt);
}

void TestLaunchArguments::helpListsEveryTool()
{
    // Without an information option the result is nullopt; further down, --help is found even when
    // it follows a tool name.
    QCOMPARE(launchInformation({u"json-formatter"_qs}), std::nullopt);
    const std::optional<QString> help = launchInformation({u"jwt"_qs, u"--help"_qs});
    QVERIFY(help);
    QVERIFY(help->startsWith(u"Usage: dexaro "_qs));
    // The line break and two spaces tie the match to the start of a list line, and the space after
    // the name ends it, so the line for base64-to-image cannot stand in for base64.
    for (const Tool tool : tools::all())
        QVERIFY2(help->contains(u"\n  "_qs + kebabName(tool) + u' '), qPrintable(kebabName(tool)));
    const std::optional<QString> version = launchInformation({u"--version"_qs});
    QVERIFY(version && QRegularExpression(u"^dexaro \\d+\\.\\d+\\.\\d+\n$"_qs).match(*version).hasMatch());
    // After --, "--help" is a file name.
    QCOMPARE(launchInformation({u"--"_qs, u"--help"_qs}), std::nullopt);
}

void TestLaunchArguments::bareWordThatIsAFileIsAFile()
{
    // A word without dot or slash is a file when one of that name exists.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The parser gets a relative name, so the working directory must be the one where the file is
    // created.
    QVERIFY(QDir::setCurrent(dir.path()));
    QFile file(u"Makefile"_qs);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const LaunchRequest request = parseLaunchArguments({u"Makefile"_qs});
    QVERIFY(request.problems.isEmpty());
    QCOMPARE(request.file, u"Makefile"_qs);
    // Makefile has no extension to go by, so it falls to the character inspector, as data.bin does
    // above.
    QCOMPARE(request.tool, Tool::charInspector);
}

QTEST_GUILESS_MAIN(TestLaunchArguments)
#include "tst_launch_arguments.moc"
