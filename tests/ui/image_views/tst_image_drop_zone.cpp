/*
 * Checks how an ImageDropZone takes in files, by drag and drop or through its button, and how an
 * ImagePreview decodes bytes into a picture. Drops are simulated by sending Qt drag events
 * straight to the widget, which handles them before the call returns, so hover state and signal
 * counts can be read at once. The preview reports back later through its loaded signal, so those
 * tests poll a QSignalSpy. Files live in a QTemporaryDir owned by each test, and TestServices
 * supplies the open dialog's answer.
 */
#include "TestServices.h"
#include "tests/core/image_tools/ImageFixtures.h"

#include "ui/image_views/ActionButton.h"
#include "ui/image_views/ImageDropZone.h"
#include "ui/image_views/ImagePreview.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace dexaro;

namespace {

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    // The QFile is closed as it goes out of scope here, which flushes the bytes to disk before the
    // caller uses the path.
    return path;
}

void dragEnter(QWidget *target, QMimeData *mime)
{
    // The event only borrows the mime data, so the caller keeps ownership and can pass the same
    // object on to drop().
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
}

void drop(QWidget *target, QMimeData *mime)
{
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class TestImageDropZone : public QObject
{
    Q_OBJECT

private slots:
    void droppedFileArrivesWithItsName()
    {
        QTemporaryDir dir;
        const QByteArray png = fixtures::qtEncoded(fixtures::reference(true), "png");
        const QString first = writeFile(dir, QStringLiteral("photo.png"), png);
        // The second file holds different bytes under another name, so the checks can tell which
        // of the two was delivered.
        const QString second = writeFile(dir, QStringLiteral("other.png"), QByteArray("x"));

        ImageDropZone zone;
        zone.resize(300, 240);
        // The spy has to exist before the drop, because it records only what is emitted after it
        // is connected.
        QSignalSpy images(&zone, &ImageDropZone::imageReceived);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});

        dragEnter(&zone, &mime);
        QVERIFY(zone.isHovered());
        drop(&zone, &mime);
        QVERIFY(!zone.isHovered());
        QCOMPARE(images.size(), 1); // the first file only
        QCOMPARE(images[0][0].toByteArray(), png);
        QCOMPARE(images[0][1].toString(), QStringLiteral("photo.png"));
    }

    void leavingClearsTheHover()
    {
        ImageDropZone zone;
        QMimeData mime;
        // A folder's URL is enough here: the test enters and leaves without dropping, so no
        // content is expected from it.
        mime.setUrls({QUrl::fromLocalFile(QDir::tempPath())});
        dragEnter(&zone, &mime);
        QVERIFY(zone.isHovered());
        QDragLeaveEvent leave;
        QApplication::sendEvent(&zone, &leave);
        QVERIFY(!zone.isHovered());
    }

    void unreadableDropIsReported()
    {
        QTemporaryDir dir;
        ImageDropZone zone;
        QSignalSpy images(&zone, &ImageDropZone::imageReceived);
        QSignalSpy errors(&zone, &ImageDropZone::errorOccurred);
        QMimeData mime;
        // The path lies in a fresh temporary folder where gone.png was not created, so it is a
        // valid local URL whose file can't be read.
        mime.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.png")))});
        dragEnter(&zone, &mime);
        drop(&zone, &mime);
        QCOMPARE(images.size(), 0);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0][0].toString().startsWith(QStringLiteral("Couldn't read the file: ")),
                 qPrintable(errors[0][0].toString()));
    }

    void chooseImageUsesTheDialog_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("cancel");
        // Expected image and error counts are 1 and 0 for a chosen file, 0 and 0 for a cancelled
        // dialog, 0 and 1 for an unreadable file. Cancelling is not an error, so it must stay
        // silent.
        QTest::newRow("chosen") << true << false;
        QTest::newRow("cancelled") << true << true;
        QTest::newRow("unreadable") << false << false;
    }

    void chooseImageUsesTheDialog()
    {
        QFETCH(bool, exists);
        QFETCH(bool, cancel);
        QTemporaryDir dir;
        TestServices services;
        const QByteArray bytes = fixtures::qtEncoded(fixtures::reference(false), "bmp");
        const QString path = exists ? writeFile(dir, QStringLiteral("pic.bmp"), bytes)
                                    : dir.filePath(QStringLiteral("no.bmp"));
        // Leaving openAnswer unset is how a cancelled dialog is played.
        if (!cancel)
            services.openAnswer = path;

        ImageDropZone zone;
        // Both spies are connected before the click, which opens the dialog and reads the file
        // before it returns.
        QSignalSpy images(&zone, &ImageDropZone::imageReceived);
        QSignalSpy errors(&zone, &ImageDropZone::errorOccurred);
        QTest::mouseClick(zone.chooseButton(), Qt::LeftButton);
        QCOMPARE(images.size(), exists && !cancel ? 1 : 0);
        QCOMPARE(errors.size(), exists ? 0 : 1);
        if (!images.isEmpty()) {
            QCOMPARE(images[0][0].toByteArray(), bytes);
            QCOMPARE(images[0][1].toString(), QStringLiteral("pic.bmp"));
        }
    }

    void previewShowsPicturesOrTheFallback()
    {
        ImagePreview preview;
        preview.resize(200, 100);
        QSignalSpy loaded(&preview, &ImagePreview::loaded);
        preview.setBytes(fixtures::qtEncoded(fixtures::reference(false), "png"));
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(preview.picture().size(), QSize(fixtures::width, fixtures::height));
        QVERIFY(!preview.showsFallback());

        // Undecodable bytes: the hint replaces the picture.
        preview.setBytes(QByteArray("%PDF-1.4"));
        // The loaded signal also reports a failed decode, so the count reaches 2 although there is
        // no picture.
        QTRY_COMPARE(loaded.size(), 2);
        QVERIFY(preview.showsFallback());
        QVERIFY(preview.picture().isNull());
    }

    void previewKeepsOnlyTheNewestPicture()
    {
        ImagePreview preview;
        QSignalSpy loaded(&preview, &ImagePreview::loaded);
        // Far larger than the second picture, so its decode is likely to take longer and its size
        // would give it away if it replaced the newer one.
        QImage big(1200, 900, QImage::Format_RGB32);
        big.fill(Qt::red);
        preview.setBytes(fixtures::qtEncoded(big, "png"));
        preview.setBytes(fixtures::qtEncoded(fixtures::reference(false), "bmp"));
        // One signal for two setBytes() calls: the older picture must not announce itself as
        // loaded either.
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(preview.picture().size(), QSize(fixtures::width, fixtures::height));
    }
};

QTEST_MAIN(TestImageDropZone)
#include "tst_image_drop_zone.moc"
