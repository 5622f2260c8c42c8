/*
 * Exercises compression both ways: text through the view's panes, where compressed data appears as
 * Base64, and files through its file panel. Text results are there as soon as the input or a
 * choice changes, while the outcome of file work is awaited through the result banner. The choices
 * are driven by emitting activated with an index: direction 1 means decompress, format 1 means
 * zlib. File tests work in temporary folders, and a FakeServices object answers the save dialog.
 */
#include "core/compression/Deflate.h"
#include "core/encoding/Base64Tools.h"
#include "tests/ui/kit/FakeServices.h"
#include "ui/convert_views/GzipFilePanel.h"
#include "ui/convert_views/GzipView.h"
#include "ui/kit/Kit.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace dexaro;

class TestGzipView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void compressesAndDecompressesText();
    void reportsBadInput();
    void compressesAFileToTheChosenName();
    void damagedFileLeavesNoOutput();
    void cancelledSaveDoesNothing();
    void proposedNames_data();
    void proposedNames();
};

namespace {

// The QFile destructor closes the file on return, so the bytes are written before the test goes
// on. A failing QVERIFY returns without a value, which is why this helper is void.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An unreadable file gives an empty array, which then fails the caller's comparison.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestGzipView::compressesAndDecompressesText()
{
    GzipView view;
    view.inputPane()->sampleButton()->click();
    const std::optional<QByteArray> compressed = Base64Tools::decode(view.outputPane()->text());
    QVERIFY(compressed);
    // A gzip stream starts with the bytes 1f 8b, a zlib stream with the usual 32 KB window with
    // 78. The check after the format change relies on the latter.
    QCOMPARE(compressed->left(2), QByteArray("\x1f\x8b"));
    QCOMPARE(Compression::decompress(*compressed, CompressionFormat::gzip), GzipView::sampleText().toUtf8());
    QVERIFY(view.sizesHint()->text().startsWith(QStringLiteral("Text → gzip: %1 bytes → %2 bytes")
                                                    .arg(GzipView::sampleText().toUtf8().size())
                                                    .arg(compressed->size())));

    emit view.formatChoice()->activated(1); // zlib
    QCOMPARE(Base64Tools::decode(view.outputPane()->text())->at(0), char(0x78));
    emit view.directionChoice()->activated(1);
    // The view is never shown, so isVisible would be false for its children; isVisibleTo asks
    // whether the widget would appear along with the view.
    QVERIFY(!view.levelChoice()->isVisibleTo(&view));
    // In this direction the sample is compressed data, so the output must be the plain sample
    // text.
    view.inputPane()->sampleButton()->click();
    QCOMPARE(view.outputPane()->text(), GzipView::sampleText());
    QVERIFY(view.sizesHint()->text().startsWith("zlib → text: "));
}

void TestGzipView::reportsBadInput()
{
    GzipView view;
    emit view.directionChoice()->activated(1);
    view.input()->setText("not base64!");
    QVERIFY(view.errorBanner()->isVisibleTo(&view));
    QCOMPARE(view.errorBanner()->message(), "Input is not valid Base64.");
    // Valid Base64 gets past the first check, so this input reaches the decompressor, which
    // expects gzip and meets a zlib header.
    view.input()->setText(Base64Tools::encode(Compression::compress("hello", CompressionFormat::zlib, 6)));
    QCOMPARE(view.errorBanner()->message(),
             "The gzip data is damaged (incorrect header check). It looks like zlib data.");
    QCOMPARE(view.outputPane()->text(), QString());
}

void TestGzipView::compressesAFileToTheChosenName()
{
    QTemporaryDir dir;
    // 19 bytes times 20000 are 380000 bytes, shown as 380 KB, so a KB counts 1000 bytes here.
    const QByteArray data = QByteArray("line of a log file\n").repeated(20000);
    writeFile(dir.filePath("app.log"), data);
    FakeServices services;
    services.saveAnswer = dir.filePath("chosen.gz");
    GzipView view;
    view.filePanel()->processFile(dir.filePath("app.log"));
    QCOMPARE(services.lastProposedName, "app.log.gz");
    QCOMPARE(services.lastMimeType, "application/gzip");
    QTRY_VERIFY(view.filePanel()->resultBanner()->isVisibleTo(&view));
    QVERIFY(!view.filePanel()->resultBanner()->isError());
    QVERIFY(view.filePanel()->resultBanner()->message().startsWith("Compressed app.log: 380 KB → "));
    QCOMPARE(Compression::decompress(readFile(dir.filePath("chosen.gz")), CompressionFormat::gzip), data);
}

void TestGzipView::damagedFileLeavesNoOutput()
{
    QTemporaryDir dir;
    const QByteArray packed = Compression::compress(QByteArray(100000, 'x'), CompressionFormat::gzip, 6);
    // A gzip stream ends with an 8-byte trailer, so dropping 10 bytes also cuts 2 bytes off the
    // compressed data itself.
    writeFile(dir.filePath("cut.gz"), packed.chopped(10));
    FakeServices services;
    services.saveAnswer = dir.filePath("cut");
    GzipView view;
    emit view.directionChoice()->activated(1);
    view.filePanel()->processFile(dir.filePath("cut.gz"));
    QCOMPARE(services.lastProposedName, "cut");
    QTRY_VERIFY(view.filePanel()->resultBanner()->isVisibleTo(&view));
    QVERIFY(view.filePanel()->resultBanner()->isError());
    QCOMPARE(view.filePanel()->resultBanner()->message(),
             "The gzip data is cut short: it ends before its last block.");
    QVERIFY(!QFile::exists(dir.filePath("cut")));
}

void TestGzipView::cancelledSaveDoesNothing()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("a.txt"), "a");
    FakeServices services;
    GzipView view;
    view.filePanel()->processFile(dir.filePath("a.txt"));
    QVERIFY(!view.filePanel()->isBusy());
    QVERIFY(!view.filePanel()->resultBanner()->isVisibleTo(&view));
}

// Decompressing strips a matching suffix whatever its letter case: archive.tar.GZ gives
// archive.tar. With an unknown suffix, or when nothing would remain as for .gz, .out is appended.
void TestGzipView::proposedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("compress");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("gzip") << "notes.txt" << true << int(CompressionFormat::gzip) << "notes.txt.gz";
    QTest::newRow("zlib") << "notes.txt" << true << int(CompressionFormat::zlib) << "notes.txt.zz";
    QTest::newRow("raw") << "notes.txt" << true << int(CompressionFormat::raw) << "notes.txt.deflate";
    QTest::newRow("strip gz") << "archive.tar.GZ" << false << int(CompressionFormat::gzip) << "archive.tar";
    QTest::newRow("unknown suffix") << "data.bin" << false << int(CompressionFormat::gzip) << "data.bin.out";
    QTest::newRow("only a suffix") << ".gz" << false << int(CompressionFormat::gzip) << ".gz.out";
}

void TestGzipView::proposedNames()
{
    QFETCH(QString, name);
    QFETCH(bool, compress);
    QFETCH(int, format);
    QFETCH(QString, expected);
    QCOMPARE(GzipFilePanel::proposedName(name, compress, CompressionFormat(format)), expected);
}

QTEST_MAIN(TestGzipView)
#include "tst_gzipview.moc"
