/*
 * Checks where results end up when the target is not an ordinary file. Standard output and -o are
 * both pointed at a device that is always full, and each must give exit code 1 and its own
 * message. Further tests write through -o to a new file, an existing file, /dev/null and a named
 * pipe, then look at the content and at what kind of file is left. In these tables the word OUT is
 * replaced by the real target just before the run. Tests that need a special device are skipped
 * where it does not exist.
 */
#include "CliRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <thread>

// Where dexaro-cli puts its results: failed writes on standard output are
// errors, and -o never turns a device or a named pipe into a regular file.
class TestCliOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fullStandardOutput_data();
    void fullStandardOutput();
    void fileTargets_data();
    void fileTargets();
    void namedPipeIsWrittenInPlace_data();
    void namedPipeIsWrittenInPlace();
    void fullDeviceTarget();
};

void TestCliOutput::initTestCase()
{
    QVERIFY2(QFileInfo(cliPath()).isExecutable(), qPrintable(cliPath()));
}

void TestCliOutput::fullStandardOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");

    QTest::newRow("json format") << QStringList{"json", "format"} << QByteArray("{\"a\":1}\n");
    QTest::newRow("markdown") << QStringList{"markdown"} << QByteArray("# Hi\n");
    // Larger than the stream's buffer: the failure shows while writing.
    QTest::newRow("large markdown") << QStringList{"markdown"} << QByteArray("word ").repeated(200000);
    QTest::newRow("chars") << QStringList{"chars"} << QByteArray("é");
    QTest::newRow("base64 encode") << QStringList{"base64", "encode"} << QByteArray("abc");
    QTest::newRow("help") << QStringList{"--help"} << QByteArray();
    QTest::newRow("tool help") << QStringList{"json", "--help"} << QByteArray();
    QTest::newRow("version") << QStringList{"--version"} << QByteArray();
    QTest::newRow("qr to standard output") << QStringList{"qr", "-o", "-"} << QByteArray("hello");
    QTest::newRow("xlsx to standard output") << QStringList{"xlsx", "-o", "-"} << QByteArray("{\"a\":1}");
}

void TestCliOutput::fullStandardOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    // On Linux each write to /dev/full fails with "No space left on device", which gives a full
    // disk without filling one.
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("no /dev/full here");
    QCOMPARE(runCli(arguments, input).exitCode, 0); // the command itself succeeds
    // The same command runs again with /dev/full as its standard output. As the first run
    // succeeded, the failure can only come from writing.
    const CliRun run = runCli(arguments, input, "/dev/full");
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QByteArray("write error: No space left on device\n"));
}

void TestCliOutput::fileTargets_data()
{
    QTest::addColumn<QStringList>("arguments"); // "OUT" stands for the target path
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("magic"); // how the written file starts

    // A PNG file starts with the byte 0x89 and the letters PNG; an xlsx file is a ZIP archive and
    // starts with PK.
    QTest::newRow("qr") << QStringList{"qr", "-o", "OUT"} << QByteArray("hello") << QByteArray("\x89PNG");
    QTest::newRow("xlsx") << QStringList{"xlsx", "-o", "OUT"} << QByteArray("{\"a\":1}") << QByteArray("PK");
    QTest::newRow("image from-base64")
        << QStringList{"image", "from-base64", "-o", "OUT"}
        << QByteArray("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7") << QByteArray("GIF8");
}

// New paths and regular files get the whole result, written atomically;
// /dev/null takes it in place and stays a device.
void TestCliOutput::fileTargets()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, magic);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    // Builds a fresh argument list for each target and leaves the row's own list alone. The row
    // must contain OUT, as the index is used unchecked.
    auto withTarget = [&](const QString &target) {
        QStringList result = arguments;
        result.replace(result.indexOf("OUT"), target);
        return result;
    };

    CliRun run = runCli(withTarget(path), input);
    QCOMPARE(run.exitCode, 0);
    QFile created(path);
    QVERIFY(created.open(QIODevice::ReadOnly));
    QVERIFY(created.readAll().startsWith(magic));
    created.close();

    { // an existing regular file is replaced
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The long filler makes leftovers visible if the command wrote over the start of the file
        // without cutting off the rest. The file is closed at the end of this block, before the
        // command runs.
        old.write(QByteArray(100000, 'x'));
    }
    QCOMPARE(runCli(withTarget(path), input).exitCode, 0);
    QVERIFY(created.open(QIODevice::ReadOnly));
    const QByteArray replaced = created.readAll();
    QVERIFY(replaced.startsWith(magic));
    // The check of the first bytes would pass even with old content behind them; this one would
    // not.
    QVERIFY(!replaced.contains(QByteArray(1000, 'x')));

    struct stat before
    {
    };
    // Without a real character device here, the comparison after the run would mean nothing.
    if (::stat("/dev/null", &before) != 0 || !S_ISCHR(before.st_mode))
        QSKIP("no /dev/null device here");
    run = runCli(withTarget("/dev/null"), input);
    QCOMPARE(run.exitCode, 0);
    struct stat after
    {
    };
    QCOMPARE(::stat("/dev/null", &after), 0);
    QVERIFY(S_ISCHR(after.st_mode));
    // The device number must match as well, since another character device in its place would pass
    // the check above.
    QCOMPARE(after.st_rdev, before.st_rdev);
}

void TestCliOutput::namedPipeIsWrittenInPlace_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("qr") << QStringList{"qr", "-o", "OUT"} << QByteArray("hello");
    QTest::newRow("image convert") << QStringList{"image", "convert", "--to", "bmp", "-", "OUT"}
                                   << QByteArray::fromBase64(
                                          "R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
}

void TestCliOutput::namedPipeIsWrittenInPlace()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe");
    // The name is encoded the way QFile encodes it, so both calls reach the same path.
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);

    QByteArray received;
    // Opening a pipe blocks until the other end is open too. The reader therefore needs its own
    // thread, or the test would wait here and never start the command.
    std::thread reader([&] {
        QFile fifo(pipe);
        if (fifo.open(QIODevice::ReadOnly)) // waits for the writer
            received = fifo.readAll();
    });
    QStringList withPipe = arguments;
    withPipe.replace(withPipe.indexOf("OUT"), pipe);
    const CliRun run = runCli(withPipe, input);
    // The thread fills received, so it must have ended before the checks below read it.
    reader.join();

    QCOMPARE(run.exitCode, 0);
    QVERIFY(!received.isEmpty());
    // The replacement changes withPipe itself: the pipe's path becomes "-", and the second run
    // prints its result to standard output. Both ways must give the same bytes.
    QVERIFY(runCli(withPipe.replaceInStrings(pipe, "-"), input).out == received);
    struct stat status
    {
    };
    QCOMPARE(::stat(QFile::encodeName(pipe).constData(), &status), 0);
    // Had the command put a finished file in the pipe's place, the path would now be a regular
    // file.
    QVERIFY(S_ISFIFO(status.st_mode));
}

void TestCliOutput::fullDeviceTarget()
{
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("no /dev/full here");
    // Here the message names the target, while a failure on standard output is reported as "write
    // error".
    const CliRun run = runCli({"qr", "-o", "/dev/full"}, "hello");
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QByteArray("Could not write /dev/full: No space left on device\n"));
}

QTEST_GUILESS_MAIN(TestCliOutput)
#include "tst_cli_output.moc"
