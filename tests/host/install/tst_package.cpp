// `make package`: the .deb CPack builds has computed library dependencies,
// and the programs unpacked from it run.
#include "InstallRoot.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// initTestCase builds the package once, and the other slots read its fields or unpack it, so
// neither depends on the other.
class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dependenciesAreComputed();
    void unpackedProgramsRun();

private:
    // Holds the built package and the unpacked tree, and removes both when the test object goes.
    QTemporaryDir m_work;
    QString m_package;
};

void TestPackage::initTestCase()
{
    // A skip in initTestCase skips the whole test. dpkg-shlibdeps is not called here by name, but
    // CPack needs it to work out the dependencies.
    for (const char *tool : {"dpkg-deb", "dpkg-shlibdeps"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(QString("%1 is not installed").arg(tool)));
    QVERIFY(m_work.isValid());
    const QString binary = qEnvironmentVariable("DEXARO_BINARY_DIR");
    QByteArray out, err;
    const int code = runProgram(qEnvironmentVariable("DEXARO_CPACK"),
                                {"-G", "DEB", "--config", binary + "/CPackConfig.cmake", "-B", m_work.path()},
                                &out, &err, plainEnvironment());
    QVERIFY2(code == 0, (out + err).constData());
    // The file name goes on after "dexaro_", so it is searched by pattern. Exactly one match is
    // required before first() is used, which must not be called on an empty list.
    const QStringList debs = QDir(m_work.path()).entryList({"dexaro_*.deb"});
    QCOMPARE(debs.size(), 1);
    m_package = m_work.filePath(debs.first());
}

void TestPackage::dependenciesAreComputed()
{
    QByteArray out;
    QCOMPARE(runProgram("dpkg-deb", {"--field", m_package, "Depends"}, &out), 0);
    const QString depends = QString::fromUtf8(out);
    // From dpkg-shlibdeps: the libraries the binaries link, with versions.
    for (const char *library : {"libqt6widgets6", "libqt6core6", "libicu", "libc6"})
        QVERIFY2(depends.contains(library), qPrintable(depends));
    // A minimum version, such as "(>= 6", shows that the entry was worked out from the binaries
    // and is more than a bare name.
    QVERIFY2(depends.contains(QRegularExpression("libqt6core6 \\(>= [0-9]")), qPrintable(depends));
    // Named by hand: loaded at run time, never linked.
    for (const char *runtime : {"qt6-qpa-plugins", "fonts-material-design-icons-iconfont"})
        QVERIFY2(depends.contains(runtime), qPrintable(depends));
    // Our own library is in the package, not a dependency.
    QVERIFY2(!depends.contains("libapp"), qPrintable(depends));
}

void TestPackage::unpackedProgramsRun()
{
    const QString root = m_work.filePath("root");
    // Unpacks the files without installing them: no administrator rights are needed, no
    // dependencies are checked and no package scripts run.
    QCOMPARE(runProgram("dpkg-deb", {"-x", m_package, root}), 0);
    QByteArray out, err;
    QCOMPARE(runProgram(root + "/usr/bin/dexaro-cli", {"--version"}, &out, &err, plainEnvironment()), 0);
    QVERIFY(out.startsWith("dexaro-cli "));
    QCOMPARE(runProgram(root + "/usr/bin/dexaro-cli", {"hash", "--algorithm", "sha256"}, &out, &err,
                        plainEnvironment(), "abc"),
             0);
    // The well-known SHA-256 digest of the three bytes "abc". The input has no line break at its
    // end, since one more byte would give another digest.
    QVERIFY2(out.contains("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"),
             out.constData());
    QCOMPARE(runProgram(root + "/usr/bin/dexaro", {"--version"}, &out, &err, plainEnvironment()), 0);
    QVERIFY(out.startsWith("dexaro "));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
