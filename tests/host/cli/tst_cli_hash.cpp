/*
 * Runs the hash tool in a temporary folder that initTestCase() fills with files whose names and
 * contents are awkward to list. shell() lets the system's checksum programs write lists there for
 * --check to read, and in the other direction the tool's own output is saved and given to those
 * programs. Processes started here use the folder as their working directory, because the lists
 * hold relative names. The HMAC and all-algorithms tests need no files to hash: they send a
 * message on standard input and compare with known digests.
 */
#include "CliRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// dexaro-cli hash against the coreutils *sum tools: lists they write are
// checked by us, and what we write is checked by them.
class TestCliHash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void checksListsWrittenByCoreutils_data();
    void checksListsWrittenByCoreutils();
    void failuresExitOne_data();
    void failuresExitOne();
    void coreutilsChecksWhatWeWrite_data();
    void coreutilsChecksWhatWeWrite();
    void hmacKeys_data();
    void hmacKeys();
    void everyAlgorithm();

private:
    void write(const QString &name, const QByteArray &bytes);
    // Runs a shell command in the temporary folder; its standard output.
    QByteArray shell(const QString &command);

    // Shared by all tests, so a test that changes one of the common files has to put it back for
    // those that follow.
    QTemporaryDir m_dir;
};

void TestCliHash::initTestCase()
{
    QVERIFY2(QFileInfo(cliPath()).isExecutable(), qPrintable(cliPath()));
    // Skipping in initTestCase() skips the whole class, so a single missing program also leaves
    // out the tests that do not use it.
    for (const char *tool : {"sha256sum", "md5sum", "sha1sum", "sha512sum", "b2sum"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP("coreutils' *sum tools are not installed");
    }
    write("plain.txt", "The quick brown fox jumps over the lazy dog");
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    write("with space.bin", QByteArray("\x00\x01\xff\r\n", 5));
    // The name has a single backslash. It is here because coreutils writes such names in escaped
    // form, which both sides have to read and write alike.
    write("back\\slash", "escaped by coreutils");
    write("empty", "");
}

// QVERIFY and QCOMPARE return from this helper only: the test is marked as failed, but the caller
// goes on.
void TestCliHash::write(const QString &name, const QByteArray &bytes)
{
    QFile file(m_dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Only standard output comes back. Error text and the exit status are dropped, so callers judge a
// command by what it printed.
QByteArray TestCliHash::shell(const QString &command)
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start("/bin/sh", {"-c", command});
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

void TestCliHash::checksListsWrittenByCoreutils_data()
{
    QTest::addColumn<QString>("command"); // writes the list to standard output
    QTest::addColumn<QStringList>("extra");
    // Single quotes make the shell take the space and the backslash literally.
    const QString files = "plain.txt 'with space.bin' 'back\\slash' empty";
    QTest::newRow("sha256sum") << "sha256sum " + files << QStringList();
    QTest::newRow("sha256sum -b") << "sha256sum -b " + files << QStringList();
    QTest::newRow("sha256sum --tag") << "sha256sum --tag " + files << QStringList();
    QTest::newRow("md5sum") << "md5sum " + files << QStringList();
    QTest::newRow("md5sum -b") << "md5sum -b " + files << QStringList();
    QTest::newRow("md5sum --tag") << "md5sum --tag " + files << QStringList();
    QTest::newRow("sha1sum") << "sha1sum " + files << QStringList();
    QTest::newRow("sha512sum -b") << "sha512sum -b " + files << QStringList();
    QTest::newRow("b2sum --tag") << "b2sum --tag " + files << QStringList();
    // Without --tag the list does not name its algorithm, and a BLAKE2b digest has the same 128
    // hex digits as SHA-512, so the length cannot tell them apart. Hence the extra option.
    QTest::newRow("b2sum, algorithm given") << "b2sum " + files << QStringList{"--algorithm", "blake2b"};
    // Each line has an algorithm of its own, and both the comment and the blank line at the end
    // must be passed over in silence.
    QTest::newRow("mixed, with a comment")
        << "sha256sum --tag plain.txt; md5sum -b empty; echo '# note'; echo" << QStringList();
}

void TestCliHash::checksListsWrittenByCoreutils()
{
    QFETCH(QString, command);
    QFETCH(QStringList, extra);
    const QByteArray list = shell(command);
    // An empty list would leave nothing to check, so a command that failed to write one must not
    // get further.
    QVERIFY(!list.isEmpty());
    write("list", list);

    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(cliPath(), QStringList{"hash", "--check", "list"} + extra);
    QVERIFY(process.waitForFinished(60000));
    const QByteArray out = process.readAllStandardOutput();
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.exitCode(), 0);
    // One "name: OK" per checksum line, named as coreutils names them.
    QStringList expected;
    // Builds the expected result from the list itself, so the order and number of lines follow
    // whatever the command wrote.
    for (const QByteArray &line : list.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        for (const char *name : {"plain.txt", "with space.bin", "back\\slash", "empty"}) {
            // An escaped line holds the name with two backslashes, which the plain name does not
            // match, so that form is tried as well. The expected output has the name with one
            // backslash.
            if (line.contains(QByteArray(name)) ||
                (QByteArray(name) == "back\\slash" && line.contains("back\\\\slash")))
                expected << QString(name) + ": OK";
        }
    }
    QCOMPARE(QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts), expected);
}

void TestCliHash::failuresExitOne_data()
{
    QTest::addColumn<QString>("command");    // writes the list
    QTest::addColumn<QString>("afterwards"); // changes the files after
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("errContains");
    // The file is replaced after its checksum was listed, so the digests no longer agree, while
    // empty still passes.
    QTest::newRow("changed file") << "sha256sum plain.txt empty"
                                  << "printf x > changed; cp changed plain.txt"
                                  << QByteArray("plain.txt: FAILED\nempty: OK\n")
                                  << QByteArray("WARNING: 1 computed checksum did NOT match");
    // The file is listed first and removed afterwards. It is reported as unreadable and counted
    // apart from wrong checksums.
    QTest::newRow("missing file") << "md5sum -b empty gone"
                                  << "rm gone" << QByteArray("empty: OK\ngone: FAILED open or read\n")
                                  << QByteArray("WARNING: 1 listed file could not be read");
    // A SHA-256 digest has 64 hex digits, so the appended line with two is malformed. The good
    // line before it is still checked, yet the exit code is 1.
    QTest::newRow("damaged line") << "sha256sum --tag empty"
                                  << "echo 'SHA256 (empty) = 12' >> list" << QByteArray("empty: OK\n")
                                  << QByteArray("list: line 2 is not a checksum line.");
    QTest::newRow("only damaged lines")
        << "echo 'not a checksum'"
        << "true" << QByteArray() << QByteArray("no properly formatted checksum lines found");
}

void TestCliHash::failuresExitOne()
{
    QFETCH(QString, command);
    QFETCH(QString, afterwards);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, errContains);
    // Rows change or delete these two files, so each row starts by writing them again.
    write("plain.txt", "The quick brown fox jumps over the lazy dog");
    write("gone", "soon gone");
    // The list has to be complete before the files change, otherwise it would describe the changed
    // ones.
    shell(command + " > list; " + afterwards);

    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(cliPath(), {"hash", "--check", "list"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardOutput(), out);
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(err.contains(errContains), err.constData());
    // Restores the common file for the tests that run after this one.
    write("plain.txt", "The quick brown fox jumps over the lazy dog");
}

void TestCliHash::coreutilsChecksWhatWeWrite_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("checker");
    QTest::newRow("sha256, two files")
        << QStringList{"-a", "sha256", "plain.txt", "with space.bin"} << "sha256sum";
    QTest::newRow("md5, escaped name") << QStringList{"-a", "md5", "back\\slash", "empty"} << "md5sum";
    QTest::newRow("sha512 --tag") << QStringList{"--tag", "-a", "sha512", "plain.txt"} << "sha512sum";
    QTest::newRow("blake2b --tag") << QStringList{"--tag", "-a", "blake2b-512", "plain.txt", "empty"}
                                   << "b2sum";
}

void TestCliHash::coreutilsChecksWhatWeWrite()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, checker);
    QProcess ours;
    ours.setWorkingDirectory(m_dir.path());
    ours.start(cliPath(), QStringList{"hash"} + arguments);
    QVERIFY(ours.waitForFinished(60000));
    QCOMPARE(ours.exitCode(), 0);
    write("ours", ours.readAllStandardOutput());

    QProcess theirs;
    theirs.setWorkingDirectory(m_dir.path());
    // By default the checkers only warn about malformed lines; --strict turns them into a failing
    // exit code.
    theirs.start(checker, {"--strict", "-c", "ours"});
    QVERIFY(theirs.waitForFinished(60000));
    QCOMPARE(theirs.readAllStandardError(), QByteArray());
    QCOMPARE(theirs.exitCode(), 0);
    // Counts the file names: all arguments less those before -a, less -a and its value. For --tag
    // -a sha512 plain.txt that is 4 - 1 - 2 = 1. New rows must therefore contain -a and end with
    // the file names.
    QCOMPARE(theirs.readAllStandardOutput().count(": OK\n"),
             qsizetype(arguments.size() - arguments.indexOf("-a") - 2));
}

void TestCliHash::hmacKeys_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");
    // RFC 4231 test case 2 and RFC 2202 test case 2, message on standard input.
    QTest::newRow("sha256 key text")
        << QStringList{"-a", "sha256", "--hmac-key", "Jefe"}
        << QByteArray("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843\n");
    QTest::newRow("md5 key file") << QStringList{"-a", "md5", "--hmac-key-file", "keyfile"}
                                  << QByteArray("750c783e6ab0b503eaa86e310a5db738\n");
    // The two ways to give a key exclude each other. An empty expected output marks a row that
    // must be refused with exit code 2.
    QTest::newRow("both keys") << QStringList{"--hmac-key", "a", "--hmac-key-file", "keyfile"}
                               << QByteArray();
}

void TestCliHash::hmacKeys()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    // Written without a line break at the end, so the file holds exactly the four bytes of the
    // key.
    write("keyfile", "Jefe");
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(cliPath(), QStringList{"hash"} + arguments);
    process.write("what do ya want for nothing?");
    // Marks the end of the message; until then the program could not know that the input is
    // complete.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.readAllStandardOutput(), out);
    QCOMPARE(process.exitCode(), out.isEmpty() ? 2 : 0);
}

void TestCliHash::everyAlgorithm()
{
    const CliRun run = runCli({"hash", "--algorithm", "all"}, "abc");
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    QCOMPARE(lines.size(), 9); // eight and the final break
    // The position in the list is part of the check. Names are padded to 12 characters, so
    // SHA3-256 is followed by four spaces and BLAKE2b-512 by one.
    QVERIFY(
        lines[5].startsWith("SHA3-256    3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"));
    QVERIFY(lines[7].startsWith("BLAKE2b-512 ba80a53f981c4d0d"));
    // An unknown name is a usage error, and the message has to mention sha3-256, which was not
    // asked for, so it must offer names that do exist.
    const CliRun unknown = runCli({"hash", "--algorithm", "crc32"}, "abc");
    QCOMPARE(unknown.exitCode, 2);
    QVERIFY(unknown.err.contains("sha3-256"));
}

QTEST_GUILESS_MAIN(TestCliHash)
#include "tst_cli_hash.moc"
