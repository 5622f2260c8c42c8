// `make install` into a scratch root (DESTDIR), then the installed programs
// run from there and the desktop files are checked as a desktop reads them.
#include "InstallRoot.h"

#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// All slots share one scratch installation: initTestCase fills it and the others only read it or
// run programs from it, so their order does not matter.
class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installsEveryFile_data();
    void installsEveryFile();
    void installedCliRuns();
    void installedWindowFindsItsLibrary();
    void iconsHaveTheirSizes();
    void desktopEntryOpensFiles();
    void metainfoValidates();

private:
    // Turns a path below the prefix into the real one, so "bin/dexaro" becomes
    // <root>/usr/bin/dexaro. The "/usr/" here must match the --prefix given in initTestCase.
    QString path(const QString &relative) const { return m_root.path() + "/usr/" + relative; }
    QTemporaryDir m_root;
};

// Needs DEXARO_CMAKE and DEXARO_BINARY_DIR in the environment, the cmake program and the build
// tree to install from.
void TestInstall::initTestCase()
{
    QVERIFY(m_root.isValid());
    QProcessEnvironment environment = plainEnvironment();
    // CMake puts DESTDIR in front of the absolute prefix. Without this line the files would go to
    // the real /usr of the machine.
    environment.insert("DESTDIR", m_root.path());
    QByteArray out, err;
    const int code = runProgram(qEnvironmentVariable("DEXARO_CMAKE"),
                                {"--install", qEnvironmentVariable("DEXARO_BINARY_DIR"), "--prefix", "/usr"},
                                &out, &err, environment);
    QVERIFY2(code == 0, err.constData());
}

void TestInstall::installsEveryFile_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = {"bin/dexaro",
                               "bin/dexaro-cli",
                               "lib/dexaro/libapp.so",
                               "share/applications/org.dexaro.Dexaro.desktop",
                               "share/metainfo/org.dexaro.Dexaro.metainfo.xml",
                               "share/icons/hicolor/scalable/apps/org.dexaro.Dexaro.svg",
                               "share/man/man1/dexaro-cli.1",
                               "share/bash-completion/completions/dexaro-cli",
                               "share/zsh/site-functions/_dexaro-cli",
                               "share/fish/vendor_completions.d/dexaro-cli.fish"};
    // One row per file, named after its path, so a missing file is reported by name and the rest
    // are still checked.
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << file;
}

void TestInstall::installsEveryFile()
{
    QFETCH(QString, file);
    const QFileInfo info(path(file));
    // The size is checked too, because an empty file would otherwise count as installed.
    QVERIFY2(info.isFile() && info.size() > 0, qPrintable(info.filePath()));
    if (file.startsWith("bin/"))
        QVERIFY(info.isExecutable());
}

// The first call shows that the program starts, the second that it reads standard input and writes
// a result. runProgram replaces out and err on each call, so the last check on err covers just the
// second run.
void TestInstall::installedCliRuns()
{
    QByteArray out, err;
    QCOMPARE(runProgram(path("bin/dexaro-cli"), {"--version"}, &out, &err, plainEnvironment()), 0);
    QVERIFY2(out.startsWith("dexaro-cli ") && out.endsWith("\n"), out.constData());
    QCOMPARE(runProgram(path("bin/dexaro-cli"), {"json", "minify"}, &out, &err, plainEnvironment(),
                        "{ \"a\" : [ 1, 2 ] }\n"),
             0);
    QCOMPARE(out, QByteArray("{\"a\":[1,2]}\n"));
    QCOMPARE(err, QByteArray());
}

void TestInstall::installedWindowFindsItsLibrary()
{
    // The installed window program must find the installed libapp by its own
    // RUNPATH, never the build tree's.
    const QString readelf = QStandardPaths::findExecutable("readelf");
    // This look into the binary is extra: where readelf is missing, the runs below still have to
    // find the library.
    if (!readelf.isEmpty()) {
        QByteArray out;
        QCOMPARE(runProgram(readelf, {"-d", path("bin/dexaro")}, &out), 0);
        // The loader replaces $ORIGIN with the directory of the program, so bin/../lib/dexaro
        // leads to the installed libapp.so wherever the root lies. readelf prints the value in
        // brackets, and matching both of them rules out further search paths.
        QVERIFY2(out.contains("[$ORIGIN/../lib/dexaro]"), out.constData());
        QVERIFY2(!out.contains(qgetenv("DEXARO_BINARY_DIR")), out.constData());
    }
    QByteArray out, err;
    // plainEnvironment() has removed LD_LIBRARY_PATH, so a library found only through that
    // variable makes this start fail.
    QCOMPARE(runProgram(path("bin/dexaro"), {"--version"}, &out, &err, plainEnvironment()), 0);
    QVERIFY2(out.startsWith("dexaro ") && out.endsWith("\n"), (out + err).constData());
    // --help answers before any window, with the tools' names.
    QCOMPARE(runProgram(path("bin/dexaro"), {"--help"}, &out, &err, plainEnvironment()), 0);
    // The line break and the two spaces in front tie the match to an entry of the tool list, not
    // to a mention in running text.
    QVERIFY(out.contains("\n  json-formatter "));
}

void TestInstall::iconsHaveTheirSizes()
{
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        // The single arg() fills both places of %1, so 16 gives "16x16".
        const QString file = path(QString("share/icons/hicolor/%1x%1/apps/org.dexaro.Dexaro.png").arg(size));
        const QImage icon(file);
        // An image is null when the file is missing as well as when it cannot be decoded.
        QVERIFY2(!icon.isNull(), qPrintable(file));
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        // Transparent corners, opaque middle: the rounded tile, not an empty square.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        // This point is centred across and a quarter of the way down: pixel (8, 4) at size 16 and
        // (256, 128) at size 512.
        QCOMPARE(qAlpha(icon.pixel(size / 2, size / 4)), 255);
    }
}

void TestInstall::desktopEntryOpensFiles()
{
    const QString file = path("share/applications/org.dexaro.Dexaro.desktop");
    QFile desktop(file);
    QVERIFY(desktop.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(desktop.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QString("[Desktop Entry]"));
    QHash<QString, QString> entry;
    // Splits at the first equals sign, so a value may contain more of them. The first line is the
    // group header and is left out. A key that occurs twice keeps its last value.
    for (const QString &line : lines.mid(1))
        entry.insert(line.section('=', 0, 0), line.section('=', 1));
    QCOMPARE(entry.value("Type"), QString("Application"));
    // The desktop replaces %f with the path of one file, which is how a file opened from a file
    // manager reaches the program.
    QCOMPARE(entry.value("Exec"), QString("dexaro %f"));
    QCOMPARE(entry.value("Icon"), QString("org.dexaro.Dexaro"));
    QCOMPARE(entry.value("Categories"), QString("Development;Utility;"));
    // Splitting the list compares whole entries, so a longer word that contains "json" does not
    // count.
    QVERIFY(entry.value("Keywords").split(';').contains("json"));
    QVERIFY(entry.value("MimeType").split(';').contains("application/json"));
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    // Skipping comes after the checks above, so those hold on machines without the validator too.
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed; the keys were checked by hand");
    QByteArray out, err;
    QVERIFY2(runProgram(validator, {file}, &out, &err) == 0, (out + err).constData());
}

void TestInstall::metainfoValidates()
{
    const QString appstream = QStandardPaths::findExecutable("appstreamcli");
    if (appstream.isEmpty())
        QSKIP("appstreamcli is not installed");
    QByteArray out, err;
    const int code =
        runProgram(appstream, {"validate", "--no-net", path("share/metainfo/org.dexaro.Dexaro.metainfo.xml")},
                   &out, &err);
    QVERIFY2(code == 0, (out + err).constData());
    QFile metainfo(path("share/metainfo/org.dexaro.Dexaro.metainfo.xml"));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    // CMake replaces this placeholder when it fills in the template. If it is still there, the raw
    // template was installed.
    QVERIFY(!metainfo.readAll().contains("@PROJECT_VERSION@"));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
