/*
 * Drives the hashing page through its public widgets and compares the displayed rows with digests
 * computed directly by HashTools. Each test builds its own HashView and feeds it typed text, a
 * file or a key. File hashing finishes later, so those results are polled with the QTRY macros,
 * while results for text are checked right after the call that changes them. The tests share one
 * temporary directory and one fake file dialog, which is installed before the first test and
 * emptied after each one.
 */
#include "app/fields/ToolFields.h"
#include "app/saved_inputs/FileContentStore.h"
#include "app/saved_inputs/SavedInputs.h"
#include "core/hash_tools/HashTools.h"
#include "ui/encoding_views/FileHashJob.h"
#include "ui/encoding_views/HashView.h"
#include "ui/kit/Kit.h"
#include "ui/kit/components/FilledButton.h"
#include "ui/kit/files/PlatformServices.h"

#include <QDirIterator>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace dexaro;

namespace {

// The file dialog answers with the path the test chose.
class ChosenFile : public PlatformServices
{
public:
    // An empty value plays the part of a dialog the user cancelled.
    std::optional<QString> path;
    std::optional<QString> openFileName(QWidget *, const QString &) override { return path; }
    std::optional<QString> saveFileName(QWidget *, const QString &, const QString &) override { return {}; }
    void setClipboardText(const QString &) override {}
};

// Keeps the order of the rows on the page, so a single QCOMPARE with hexOf() checks both the
// values and their order.
QStringList rowValues(const HashView &view)
{
    QStringList values;
    for (ValueRow *row : view.rows())
        values << row->value();
    return values;
}

QStringList hexOf(const QList<NamedDigest> &digests)
{
    QStringList values;
    for (const NamedDigest &digest : digests)
        values << digest.hex;
    return values;
}

} // namespace

class TestHashView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void hashesAChosenFile();
    void hashesADroppedFile();
    void cancelGoesBackToTheText();
    void unreadableFileShowsWhy();
    void compareNamesTheMatchingAlgorithm_data();
    void compareNamesTheMatchingAlgorithm();
    void hmacKeys_data();
    void hmacKeys();
    void hmacAppliesToFiles();
    void keyIsNeverSaved();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);

    // Shared by the tests, so files need distinct names unless overwriting is intended, as with
    // compare.bin, which is rewritten for each data row.
    QTemporaryDir m_dir;
    ChosenFile m_dialog;
};

void TestHashView::initTestCase()
{
    // Test mode redirects the standard locations, which keeps the user's own settings and data out
    // of the run.
    QStandardPaths::setTestModeEnabled(true);
    // Must come before a test clicks the file button. The views are locals of the tests, so
    // m_dialog outlives them.
    PlatformServices::setInstance(&m_dialog);
}

void TestHashView::cleanup()
{
    m_dialog.path.reset();
}

// Returns an empty string if the file can't be opened or the write is short. The local QFile
// closes on return, which flushes the bytes before the caller hands the path to a view.
QString TestHashView::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

void TestHashView::hashesAChosenFile()
{
    // Bytes a text box could never hold as they are: NUL, a lone CR, invalid UTF-8.
    QByteArray bytes;
    // Makes 3145735 bytes that cycle through all 256 values. The extra 7 leave an uneven tail, and
    // the size tells decimal from binary units: 3.145 million bytes is shown as 3.1 MB, whereas
    // dividing by 1024 twice would give 3.0.
    for (int i = 0; i < 3 * 1024 * 1024 + 7; ++i)
        bytes.append(char(i % 256));
    m_dialog.path = writeFile("bytes.bin", bytes);
    HashView view;
    // Text is entered first to show that the chosen file replaces it as the source.
    view.input()->setText(u"typed text"_qs);
    view.hashFileButton()->click();
    QTRY_COMPARE(rowValues(view), hexOf(HashTools::digestsOfBytes(bytes)));
    // Once the digests are on the page the job must already count as finished, so this isn't
    // polled.
    QVERIFY(!view.fileJob()->isRunning());
    QCOMPARE(view.sourceHint()->text(), u"Digests of the file bytes.bin (3.1 MB)"_qs);

    // Typing makes the text the source again.
    view.input()->setText(u"abc"_qs);
    // No waiting here: the digests of the text must be in the rows when setText() returns.
    QCOMPARE(rowValues(view), hexOf(HashTools::digests(u"abc"_qs)));
    QCOMPARE(view.sourceHint()->text(), u"Digests of the text (UTF-8)"_qs);

    // A cancelled dialog changes nothing.
    m_dialog.path.reset();
    view.hashFileButton()->click();
    QVERIFY(!view.fileJob()->isRunning());
    QCOMPARE(rowValues(view), hexOf(HashTools::digests(u"abc"_qs)));
}

void TestHashView::hashesADroppedFile()
{
    const QString path = writeFile("dropped.txt", "dropped bytes\r\n");
    HashView view;
    // The rows need a real layout before the centre of the last one means anything, hence the
    // size, the show and the wait for exposure.
    view.resize(800, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // Dropped on the rows, not on the text field.
    const QPoint at = view.rows().last()->geometry().center();
    // A drag arrives as an enter event followed by a drop, and the page has to accept the first.
    // Both are sent directly, so no real pointer is involved.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    // The CR LF pair would give other digests if line endings were converted on the way.
    QTRY_COMPARE(rowValues(view), hexOf(HashTools::digestsOfBytes(QByteArray("dropped bytes\r\n"))));
    QVERIFY(view.input()->isEmpty()); // the file's bytes never went through the text
}

void TestHashView::cancelGoesBackToTheText()
{
    // A sparse file far larger than this test would ever wait for.
    QFile big(m_dir.filePath("big.bin"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // Growing the file by resize() writes no data. The qint64 matters: 4 * 1024 * 1024 * 1024 is
    // 4294967296, which overflows a 32-bit int.
    QVERIFY(big.resize(qint64(4) * 1024 * 1024 * 1024));
    big.close();
    HashView view;
    view.input()->setText(u"abc"_qs);
    view.hashFile(big.fileName());
    QVERIFY(view.fileJob()->isRunning());
    // Waits for real progress so that the cancel below hits a job in the middle of its work. The
    // limit is 30 seconds because the first step may be slow on a loaded machine.
    QTRY_VERIFY_WITH_TIMEOUT(view.progressBar()->value() > 0, 30000);
    // The view is never shown, so isVisible() would be false whatever the page did; isVisibleTo()
    // asks whether the bar would show along with its parent.
    QVERIFY(view.progressBar()->isVisibleTo(&view));
    // The digests of "abc" that were there before must be gone too: all eight rows are blank while
    // the job runs.
    QCOMPARE(rowValues(view), QStringList(8, QString())); // nothing half-done is shown
    QVERIFY(view.sourceHint()->text().startsWith(u"Hashing big.bin"_qs));
    view.cancelButton()->click();
    // Cancelling takes effect within the click. Neither this check nor the return of the text's
    // digests is polled.
    QVERIFY(!view.fileJob()->isRunning());
    QCOMPARE(rowValues(view), hexOf(HashTools::digests(u"abc"_qs)));
    QVERIFY(!view.progressBar()->isVisibleTo(&view));
    big.remove();
}

void TestHashView::unreadableFileShowsWhy()
{
    HashView view;
    view.hashFile(m_dir.filePath("no such file"));
    // The banner is checked without a wait afterwards, so the error has to be on the page by the
    // time the job stops counting as running.
    QTRY_VERIFY(!view.fileJob()->isRunning());
    QVERIFY(!view.errorBanner()->isHidden());
    QVERIFY2(view.errorBanner()->message().startsWith(u"Couldn't hash the file: Could not read "_qs),
             qPrintable(view.errorBanner()->message()));
    // Typing makes the text the source, so the error about the file no longer applies and has to
    // go.
    view.input()->setText(u"x"_qs);
    QVERIFY(view.errorBanner()->isHidden());

    // A named pipe would block the worker until someone writes to it.
    const QByteArray fifo = QFile::encodeName(m_dir.filePath("pipe"));
    // Mode 0600 lets the owner read and write, so the refusal below comes from the kind of file
    // and not from its permissions.
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    view.hashFile(m_dir.filePath("pipe"));
    // If the worker did block on the pipe, this would time out and fail instead of hanging the
    // test.
    QTRY_VERIFY(!view.fileJob()->isRunning());
    QCOMPARE(view.errorBanner()->message(),
             u"Couldn't hash the file: "_qs + m_dir.filePath("pipe") + u" is not a regular file."_qs);
}

void TestHashView::compareNamesTheMatchingAlgorithm_data()
{
    QTest::addColumn<QString>("published");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("isError");
    // The same bytes that the test writes to compare.bin. The rows below pick digests by position,
    // for example 2 for SHA-256 and 7 for BLAKE2b-512, so a change in the order of the list must
    // be carried over here.
    const QList<NamedDigest> digests = HashTools::digestsOfBytes(QByteArray("file bytes"));
    QTest::newRow("SHA-256 upper case") << digests[2].hex.toUpper() << "Match: SHA-256" << false;
    QTest::newRow("sha1sum line") << digests[1].hex + "  release.iso\n"
                                  << "Match: SHA-1" << false;
    // The algorithm name has digits of its own, 3 and 512, which must not be taken for part of the
    // checksum.
    QTest::newRow("tag line") << "SHA3-512 (f) = " + digests[6].hex << "Match: SHA3-512" << false;
    QTest::newRow("BLAKE2b") << "  " + digests[7].hex + " "
                             << "Match: BLAKE2b-512" << false;
    QString offByOne = digests[2].hex;
    // Swaps the first digit for one that surely differs: 0 becomes 1, anything else becomes 0. The
    // result is still hexadecimal of the right length, so it must be reported as a mismatch and
    // not as malformed.
    offByOne[0] = offByOne[0] == u'0' ? u'1' : u'0';
    QTest::newRow("one digit off") << offByOne << "No match: the checksum equals none of the 8 digests."
                                   << true;
    QTest::newRow("not a checksum")
        << "see website"
        << "Not a checksum: paste its hexadecimal digits or a line such as \"<digest>  "
           "file\"."
        << true;
}

void TestHashView::compareNamesTheMatchingAlgorithm()
{
    QFETCH(QString, published);
    QFETCH(QString, message);
    QFETCH(bool, isError);
    HashView view;
    view.compareField()->setText(published); // before there is anything to compare: nothing shown
    QVERIFY(view.compareBanner()->isHidden());
    view.hashFile(writeFile("compare.bin", "file bytes"));
    // The field isn't touched again after the file is given, so the finished job itself has to
    // trigger the comparison.
    QTRY_VERIFY(!view.compareBanner()->isHidden());
    QCOMPARE(view.compareBanner()->message(), message);
    QCOMPARE(view.compareBanner()->isError(), isError);
    view.compareField()->clear();
    QVERIFY(view.compareBanner()->isHidden());
}

void TestHashView::hmacKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("sha256");
    QTest::addColumn<QString>("error");
    // RFC 4231 test case 2.
    const QString expected = "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843";
    QTest::newRow("text key") << "Jefe" << false << expected << "";
    // 4A 65 66 65 are the ASCII codes of "Jefe", so both spellings of the key must give the same
    // HMAC.
    QTest::newRow("hex key") << "4A 65 66 65" << true << expected << "";
    // "J" is not a hexadecimal digit, so the same text fails once the hex box is ticked.
    QTest::newRow("bad hex key") << "Jefe" << true << ""
                                 << "The key is not hexadecimal: give pairs of the digits 0-9 and a-f.";
}

void TestHashView::hmacKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, hex);
    QFETCH(QString, sha256);
    QFETCH(QString, error);
    HashView view;
    view.input()->setText(u"what do ya want for nothing?"_qs);
    if (hex)
        view.hexKeyCheck()->click();
    view.keyField()->setText(key);
    // Row 2 is SHA-256. With a bad key it must be blank, since a plain digest there could be
    // mistaken for an HMAC.
    QCOMPARE(view.rows()[2]->value(), sha256);
    QCOMPARE(view.errorBanner()->isHidden(), error.isEmpty());
    QCOMPARE(view.errorBanner()->message(), error);
    if (error.isEmpty())
        QCOMPARE(view.sourceHint()->text(), u"HMACs of the text (UTF-8)"_qs);
    // Clearing the key brings back the plain digests.
    view.keyField()->clear();
    // In the hex rows the box is still ticked here. An empty key means no HMAC at all, not an HMAC
    // with a key of zero length.
    QCOMPARE(rowValues(view), hexOf(HashTools::digests(view.input()->text())));
    QVERIFY(view.errorBanner()->isHidden());
}

void TestHashView::hmacAppliesToFiles()
{
    const QByteArray bytes("what do ya want for nothing?");
    HashView view;
    view.hashFile(writeFile("message.txt", bytes));
    // Lets the unkeyed run finish first, so the key typed next can only take effect through a
    // second pass over the file.
    QTRY_COMPARE(rowValues(view), hexOf(HashTools::digestsOfBytes(bytes)));
    // A key typed afterwards hashes the file again.
    view.keyField()->setText(u"Jefe"_qs);
    QTRY_COMPARE(view.rows()[2]->value(),
                 u"5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"_qs);
    // Not polled: once the SHA-256 row has its HMAC, the other rows must have theirs.
    QCOMPARE(rowValues(view), hexOf(HashTools::digestsOfBytes(bytes, QByteArray("Jefe"))));
}

void TestHashView::keyIsNeverSaved()
{
    // Save the page's inputs the way the header's save button does and look
    // for the key in every file written.
    QTemporaryDir storage;
    const QString key = u"s3cret-hmac-key"_qs;
    HashView view;
    view.input()->setText(u"message"_qs);
    view.keyField()->setText(key);
    ToolFields fields;
    fields.claim(&view, view.savableFields());
    SavedInputs saved(std::make_shared<FileContentStore>(storage.path()));
    QFuture<void> done = saved.save(Tool::hash, u"with key"_qs, fields.snapshot());
    QTRY_VERIFY(done.isFinished());
    // The key field isn't offered for saving in the first place; the files are searched as well,
    // in case it gets there by another route.
    QCOMPARE(fields.snapshot().keys(), QStringList{u"input"_qs});

    int filesWritten = 0;
    for (QDirIterator it(storage.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // Finding the typed message shows that the inputs are stored in readable form. Without
        // this, a missing key would prove nothing, because it might just be encoded.
        QVERIFY(content.contains("message"));
        QVERIFY2(!content.contains(key.toUtf8()), qPrintable(file.fileName()));
        ++filesWritten;
    }
    // An empty folder would pass the loop without checking anything.
    QVERIFY(filesWritten > 0);
}

QTEST_MAIN(TestHashView)
#include "tst_hashview.moc"
