/*
 * Drives an ImageConverterView through its public calls and its named child widgets, from
 * receiving an image to saving the result. Conversion results arrive through the event loop, so
 * the tests poll with the QTRY macros or call settle() before they read an outcome. A test that
 * checks isBusy() right after a request relies on no events having run in between. The save tests
 * put a TestServices object on the stack first: its saveAnswer is the path the save goes to, and
 * it records the proposed name and MIME type. Most inputs come from pngWithTransparency(), whose
 * transparent corner matters to the JPEG check.
 */
#include "TestServices.h"
#include "tests/core/image_tools/ImageFixtures.h"

#include "core/image_tools/ImageTools.h"
#include "ui/image_views/ActionButton.h"
#include "ui/image_views/ImageConverterView.h"
#include "ui/image_views/ImagePreview.h"
#include "ui/kit/components/Dropdown.h"
#include "ui/kit/components/Hint.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/StatusBanner.h"

#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace dexaro;

namespace {

// Matches both the type and the object name, so renaming a widget in the view or changing its
// class ends the run here with the name printed. QVERIFY can't be used in its place, because it
// returns without a value and this function must return a pointer.
template <typename T> T *child(QWidget *view, const char *name)
{
    T *found = view->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// Lets every conversion finish and its result reach the page.
void settle()
{
    // Waiting comes first: a worker that is still running has not posted its result yet, and
    // processing events before that would deliver nothing.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // The second pass picks up events that were posted while the first one was handling its own.
    QCoreApplication::processEvents();
}

QByteArray pngWithTransparency()
{
    // The transparency is needed by the JPEG test, which reads pixel (1, 1) to see what replaced
    // it.
    return fixtures::qtEncoded(fixtures::reference(true), "png");
}

} // namespace

class TestImageConverterView : public QObject
{
    Q_OBJECT

private slots:
    void convertsToThePngDefaultAndThenToJpeg()
    {
        ImageConverterView view;
        view.resize(900, 600);
        // Without this the isVisible() checks below would be false for the children whatever the
        // format, since a child counts as visible only when its window is shown.
        view.show();
        QVERIFY(!child<ActionButton>(&view, "save")->isEnabled());
        QVERIFY(!child<KitButton>(&view, "clear")->isEnabled());

        view.receiveImage(pngWithTransparency(), QStringLiteral("photo.png"));
        QCOMPARE(view.baseName(), QStringLiteral("photo"));
        QTRY_VERIFY(view.converted().has_value());
        QVERIFY(!view.isBusy());
        QCOMPARE(ImageTools::detect(*view.converted())->extension, QStringLiteral("png"));
        QVERIFY(child<ActionButton>(&view, "save")->isEnabled());
        QVERIFY(child<KitButton>(&view, "clear")->isEnabled());
        QVERIFY(!child<QWidget>(&view, "quality")->isVisible());
        QCOMPARE(child<Hint>(&view, "convertedHint")->text(),
                 QStringLiteral("PNG · %1 bytes").arg(view.converted()->size()));

        child<Dropdown>(&view, "format")->setCurrentIndex(1);
        view.chooseFormat(ImageFormat::jpeg);
        QVERIFY(child<QSlider>(&view, "quality")->isVisible());
        QCOMPARE(child<QLabel>(&view, "qualityLabel")->text(), QStringLiteral("Quality: 85%"));
        // Polls the format and not converted().has_value(), which is already true from the PNG and
        // would let the test go on before the JPEG lands.
        QTRY_COMPARE(view.convertedFormat(), ImageFormat::jpeg);
        const QImage jpeg = QImage::fromData(*view.converted(), "jpeg");
        // JPEG is lossy, so the corner is only required to be near white; transparency flattened
        // on black would give a grey value near 0.
        QVERIFY(qGray(jpeg.pixel(1, 1)) > 230); // transparent corner flattened on white
        QVERIFY(child<Hint>(&view, "convertedHint")->text().startsWith(QStringLiteral("JPEG · ")));
    }

    void unreadableInputShowsTheMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty file") << QByteArray()
                                    << QStringLiteral("This file couldn't be read as an image.");
        QTest::newRow("text file") << QByteArray("hello")
                                   << QStringLiteral("This file couldn't be read as an image.");
        // 20,000 × 20,000 is 400 megapixels, four times the limit named in the message.
        QTest::newRow("bomb")
            << fixtures::pngDeclaring(20000, 20000)
            << QStringLiteral(
                   "This image is too large: 20,000 × 20,000 pixels (the limit is 100 megapixels).");
    }

    void unreadableInputShowsTheMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        ImageConverterView view;
        view.show();
        // A good result has to be there first, so that the checks below prove that bad input
        // removes it and disables saving again.
        view.receiveImage(pngWithTransparency(), QStringLiteral("good.png"));
        QTRY_VERIFY(view.converted().has_value());

        view.receiveImage(bytes, QStringLiteral("bad.png"));
        QTRY_VERIFY(!view.isBusy());
        // With no error set, value_or gives an empty string, so the comparison fails with a
        // readable difference instead of reading an empty optional.
        QCOMPARE(view.errorText().value_or(QString()), message);
        QVERIFY(!view.converted());
        QVERIFY(!child<ActionButton>(&view, "save")->isEnabled());
        auto *banner = child<StatusBanner>(&view, "error");
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->message(), message);

        // A good image afterwards clears the banner.
        view.receiveImage(pngWithTransparency(), QStringLiteral("good.png"));
        // This waits for the new result, because the failed input left converted() empty.
        QTRY_VERIFY(view.converted().has_value());
        QVERIFY(!view.errorText());
        QVERIFY(!banner->isVisible());
    }

    void clearDropsConversionsInFlight()
    {
        ImageConverterView view;
        view.receiveImage(pngWithTransparency(), QStringLiteral("a.png"));
        // No events have run since receiveImage(), so the conversion is certainly pending when
        // clear() is called.
        QVERIFY(view.isBusy());
        view.clear();
        // Gives the abandoned worker time to finish and deliver; a result accepted after clear()
        // would show up in the checks below.
        settle();
        QVERIFY(!view.source());
        QVERIFY(!view.converted());
        QVERIFY(!view.errorText());
        QVERIFY(!view.isBusy());
    }

    void onlyTheNewestConversionLands()
    {
        ImageConverterView view;
        // The image starts a conversion to the default format, and two more are requested before
        // the event loop runs. Whatever order the workers finish in, the GIF has to be what
        // remains.
        view.receiveImage(pngWithTransparency(), QStringLiteral("a.png"));
        view.chooseFormat(ImageFormat::bmp);
        view.chooseFormat(ImageFormat::gif);
        settle();
        QCOMPARE(view.convertedFormat(), ImageFormat::gif);
        QCOMPARE(ImageTools::detect(*view.converted())->extension, QStringLiteral("gif"));
    }

    void qualityMovesConvertOnceAfterThePause()
    {
        ImageConverterView view;
        view.chooseFormat(ImageFormat::jpeg);
        view.receiveImage(pngWithTransparency(), QStringLiteral("a.png"));
        settle();
        // Taken once the first conversion has settled, so that a later rise in the count can come
        // only from the slider.
        const int before = view.generation();
        auto *slider = child<QSlider>(&view, "quality");
        // Each value differs from the one before it, as QSlider reports no change when it is set
        // to the value it already has.
        for (int value : {80, 70, 60, 50})
            slider->setValue(value);
        QCOMPARE(child<QLabel>(&view, "qualityLabel")->text(), QStringLiteral("Quality: 50%"));
        QCOMPARE(view.generation(), before); // nothing converted while moving
        QTRY_COMPARE(view.generation(), before + 1);
        settle();
        // Checked again after the result has landed: four moves cost one conversion, not four.
        QCOMPARE(view.generation(), before + 1);
        QVERIFY(view.converted());
    }

    void saveProposesTheSourceNameAndType()
    {
        QTemporaryDir dir;
        TestServices services;
        services.saveAnswer = dir.filePath(QStringLiteral("out.tiff"));
        ImageConverterView view;
        view.receiveImage(pngWithTransparency(), QStringLiteral("photo.png"));
        view.chooseFormat(ImageFormat::tiff);
        settle();
        view.save();
        // The name joins the source's base name to the chosen format's extension, so photo.png
        // saved as TIFF is proposed as photo.tiff, whatever path the answer holds.
        QCOMPARE(services.proposedName, QStringLiteral("photo.tiff"));
        QCOMPARE(services.mimeType, QStringLiteral("image/tiff"));
        QFile saved(*services.saveAnswer);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), *view.converted());
    }

    void saveWhileANewFormatConvertsKeepsTheShownType()
    {
        // The previous result stays on screen during a conversion; saving it
        // must name it by its own type, not by the format being converted to.
        QTemporaryDir dir;
        TestServices services;
        services.saveAnswer = dir.filePath(QStringLiteral("out"));
        ImageConverterView view;
        view.receiveImage(pngWithTransparency(), QStringLiteral("photo.png"));
        settle();
        view.chooseFormat(ImageFormat::jpeg);
        // Confirms that the save below really happens during the JPEG conversion, while the PNG is
        // still the result on screen.
        QVERIFY(view.isBusy());
        view.save();
        QCOMPARE(services.proposedName, QStringLiteral("photo.png"));
        QCOMPARE(services.mimeType, QStringLiteral("image/png"));
        // Lets the JPEG conversion end while the view still exists.
        settle();
    }

    void failedSaveKeepsTheImage()
    {
        QTemporaryDir dir;
        TestServices services;
        // The folders missing/folder are not created, so the file can't be opened for writing.
        services.saveAnswer = dir.filePath(QStringLiteral("missing/folder/out.png"));
        ImageConverterView view;
        view.receiveImage(pngWithTransparency(), QStringLiteral("photo.png"));
        settle();
        view.save();
        QVERIFY(view.errorText().value_or(QString()).startsWith(QStringLiteral("Couldn't save the file: ")));
        QVERIFY(view.converted());

        services.saveAnswer = dir.filePath(QStringLiteral("out.png"));
        // Saving again works from the same converted image, and the success removes the earlier
        // message.
        view.save();
        QVERIFY(!view.errorText());
    }
};

QTEST_MAIN(TestImageConverterView)
#include "tst_image_converter_view.moc"
