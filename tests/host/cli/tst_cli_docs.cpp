// The man page and the shell completions dexaro-cli writes from its command
// table: every tool is in them, they parse, and completion completes.
#include "CliRunner.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The overview from --help is the reference: initTestCase() reads the tool names from it, and
// later tests look for each one in the man page and in the completion scripts. Where groff or a
// shell is installed, the generated text is also run through that program; where it is not, that
// part is skipped.
class TestCliDocs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void manPageListsEveryTool();
    void manPageRendersWithoutWarnings();
    void completionScriptParses_data();
    void completionScriptParses();
    void bashCompletes_data();
    void bashCompletes();
    void toolHelpEndsWithExamples();
    void unknownShellIsAUsageError();

private:
    QStringList m_tools; // as the overview lists them
};

void TestCliDocs::initTestCase()
{
    const CliRun overview = runCli({"--help"});
    QCOMPARE(overview.exitCode, 0);
    const QString out = QString::fromUtf8(overview.out);
    // The 7 is the length of the heading with its line break. The list runs from there to the
    // first blank line.
    const QString tools = out.mid(out.indexOf("Tools:\n") + 7);
    // The first word of each line is the tool name; its description follows after spaces.
    for (const QString &line : tools.left(tools.indexOf("\n\n")).split('\n'))
        m_tools += line.trimmed().section(' ', 0, 0);
    // A lower bound, so new tools do not break the test. It also guards the loops over m_tools,
    // which would pass without checking anything if the list were empty.
    QVERIFY(m_tools.size() >= 19);
    QVERIFY(m_tools.contains("json") && m_tools.contains("hash"));
}

void TestCliDocs::manPageListsEveryTool()
{
    const CliRun man = runCli({"--man"});
    QCOMPARE(man.exitCode, 0);
    const QString page = QString::fromUtf8(man.out);
    QVERIFY(page.startsWith(".TH DEXARO\\-CLI 1 "));
    for (const QString &tool : std::as_const(m_tools)) {
        // replace() changes the string in place, so it works on a copy of the constant name.
        const QString roffName = QString(tool).replace('-', "\\-");
        QVERIFY2(page.contains(".TP 12\n.B " + roffName + "\n"), qPrintable(tool)); // one line in TOOLS
        QVERIFY2(page.contains(".SS " + roffName + "\n"), qPrintable(tool));        // its options in detail
    }
    // Options are written with \- so that they copy as ASCII hyphens.
    QVERIFY(page.contains("\\-\\-algorithm"));
    // A line that starts with a dot or an apostrophe is a request to roff. Only the listed ones
    // may occur, so help text that begins with either character and was not escaped is caught
    // here. The multiline option makes ^ match at the start of each line.
    QVERIFY(!page.contains(QRegularExpression("^[.'](?!TH|SH|SS|TP|B |BR|BI|RB|RI|I |nf|fi|PP|RS|RE|br)",
                                              QRegularExpression::MultilineOption)));
}

void TestCliDocs::manPageRendersWithoutWarnings()
{
    const QString groff = QStandardPaths::findExecutable("groff");
    if (groff.isEmpty())
        QSKIP("groff is not installed");
    QProcess render;
    // -ww turns on all warnings and -z drops the formatted page, so what remains to look at is the
    // error stream.
    render.start(groff, {"-man", "-Tutf8", "-ww", "-z"});
    QVERIFY(render.waitForStarted());
    render.write(runCli({"--man"}).out);
    // groff reads until its input ends, so without this it would keep waiting and the test would
    // time out.
    render.closeWriteChannel();
    QVERIFY(render.waitForFinished(30000));
    QCOMPARE(render.exitCode(), 0);
    // Warnings alone need not change the exit code, so the error stream must be empty as well.
    QCOMPARE(render.readAllStandardError(), QByteArray());
}

void TestCliDocs::completionScriptParses_data()
{
    QTest::addColumn<QString>("shell");
    QTest::newRow("bash") << "bash";
    QTest::newRow("zsh") << "zsh";
    QTest::newRow("fish") << "fish";
}

void TestCliDocs::completionScriptParses()
{
    QFETCH(QString, shell);
    const CliRun script = runCli({"--completion", shell});
    QCOMPARE(script.exitCode, 0);
    // Comes before the search for the shell, so the names are checked even where that shell is not
    // installed.
    for (const QString &tool : std::as_const(m_tools))
        QVERIFY2(script.out.contains(tool.toUtf8()), qPrintable(tool));
    const QString program = QStandardPaths::findExecutable(shell);
    if (program.isEmpty())
        QSKIP(qPrintable(shell + " is not installed; only the tool names were checked"));
    QTemporaryDir dir;
    QFile file(dir.filePath("completion"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script.out);
    // Closing flushes the script to disk before the shell opens it.
    file.close();
    QProcess check;
    // With -n all three shells parse the script without running it.
    check.start(program, {"-n", file.fileName()});
    QVERIFY(check.waitForFinished(30000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
}

void TestCliDocs::bashCompletes_data()
{
    QTest::addColumn<QStringList>("words"); // the last one is being completed
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QStringList>("notOffered");
    // An empty last word asks for everything that fits. Here format must be missing, as it is an
    // action of json and not a tool.
    QTest::newRow("tools") << QStringList{"dexaro-cli", ""}
                           << QStringList{"json", "hash", "encoding", "--help"} << QStringList{"format"};
    QTest::newRow("tool prefix") << QStringList{"dexaro-cli", "j"} << QStringList{"json", "jwt"}
                                 << QStringList{"hash"};
    QTest::newRow("actions from an Actions section")
        << QStringList{"dexaro-cli", "json", ""} << QStringList{"format", "minify", "diff", "search"}
        << QStringList{"json"};
    // The option before the cursor must not be mistaken for the action.
    QTest::newRow("actions from the ACTION argument") << QStringList{"dexaro-cli", "base64", "--url-safe", ""}
                                                      << QStringList{"encode", "decode"} << QStringList{};
    // This row and the next mirror each other: --indent belongs to format and --arrays to diff, so
    // each must be absent from the other's list.
    QTest::newRow("options of an action") << QStringList{"dexaro-cli", "json", "format", "--"}
                                          << QStringList{"--indent", "--help"} << QStringList{"--arrays"};
    QTest::newRow("options of another action") << QStringList{"dexaro-cli", "json", "diff", "--"}
                                               << QStringList{"--arrays", "--key"} << QStringList{"--indent"};
    QTest::newRow("options of a tool")
        << QStringList{"dexaro-cli", "hash", "--al"} << QStringList{"--algorithm"} << QStringList{"--help"};
    QTest::newRow("shells") << QStringList{"dexaro-cli", "--completion", ""}
                            << QStringList{"bash", "zsh", "fish"} << QStringList{};
}

void TestCliDocs::bashCompletes()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, notOffered);
    const QString bash = QStandardPaths::findExecutable("bash");
    if (bash.isEmpty())
        QSKIP("bash is not installed");
    QTemporaryDir dir;
    QFile file(dir.filePath("completion.bash"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(runCli({"--completion", "bash"}).out);
    file.close();
    QStringList quotedWords;
    // The quotes keep an empty last word as an array element; without them bash would drop it and
    // COMP_CWORD would point past the end. The words themselves must not contain a single quote.
    for (const QString &word : words)
        quotedWords += "'" + word + "'";
    // Stands in for an interactive shell: it sets the variables bash fills before it calls a
    // completion function, calls the function and prints the replies one per line. For the words
    // dexaro-cli and "" the index is 1.
    const QString driver = QString("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _dexaro_cli; "
                                   "printf '%s\\n' \"${COMPREPLY[@]}\"")
                               .arg(file.fileName(), quotedWords.join(' '))
                               .arg(words.size() - 1);
    QProcess run;
    // The only file in this folder is completion.bash, so file names from wherever the test was
    // started cannot slip into the replies.
    run.setWorkingDirectory(dir.path());
    run.start(bash, {"-c", driver});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.readAllStandardError(), QByteArray());
    // printf writes an empty line even when there are no replies, so empty parts are dropped.
    const QStringList reply = QString::fromUtf8(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString &word : offered)
        QVERIFY2(reply.contains(word), qPrintable(word + " not in: " + reply.join(' ')));
    for (const QString &word : notOffered)
        QVERIFY2(!reply.contains(word), qPrintable(word + " in: " + reply.join(' ')));
}

void TestCliDocs::toolHelpEndsWithExamples()
{
    for (const char *tool : {"json", "hash", "image", "uuid"}) {
        const QString help = QString::fromUtf8(runCli({tool, "--help"}).out);
        const qsizetype examples = help.indexOf("\n\nExamples:\n  dexaro-cli ");
        QVERIFY2(examples > 0, qPrintable(help));
        // Searches from the heading on, since the usage text above may name the tool too. The name
        // must be a whole word, followed by a space or the end of the line.
        QVERIFY2(help.mid(examples).contains(QString(" %1 ").arg(tool)) ||
                     help.mid(examples).contains(QString(" %1\n").arg(tool)),
                 qPrintable(help));
    }
    // An action's own help is about the action: no tool examples there.
    QVERIFY(!runCli({"json", "format", "--help"}).out.contains("Examples:"));
}

void TestCliDocs::unknownShellIsAUsageError()
{
    // No shell, an unsupported one and one argument too many all end in the same message. Standard
    // output stays empty, so a redirected script file would get no error text.
    for (const QStringList &arguments : {QStringList{"--completion"}, QStringList{"--completion", "tcsh"},
                                         QStringList{"--completion", "bash", "x"}}) {
        const CliRun run = runCli(arguments);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QVERIFY(run.err.startsWith("Give one shell"));
    }
}

QTEST_GUILESS_MAIN(TestCliDocs)
#include "tst_cli_docs.moc"
