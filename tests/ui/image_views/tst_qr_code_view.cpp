/*
 * Checks that a QrCodeView turns its text, size, correction level and colours into a PNG, and how
 * it reports text it can't encode and files it can't write. Rendering ends in the background, so
 * the tests poll png(), errorText() or the pixels themselves. Text and size changes wait for a
 * pause before they render, which generation() makes countable. Expected sizes are worked out by
 * encoding the same text with QrSymbol and adding four modules of quiet zone on each side.
 */
#include "TestServices.h"

#include "core/qr/QrSymbol.h"
#include "ui/image_views/ActionButton.h"
#include "ui/image_views/ImagePreview.h"
#include "ui/image_views/QrCodeView.h"
#include "ui/image_views/SwatchRow.h"
#include "ui/kit/components/StatusBanner.h"
#include "ui/kit/editor/TextController.h"

#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace dexaro;

namespace {

// Ends the run with the name if the view has no such child of that type, so the tests can use the
// pointer without a check of their own.
template <typename T> T *child(QWidget *view, const char *name)
{
    T *found = view->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

QImage pictureOf(const QrCodeView &view)
{
    // Without a PNG this gives a null image of size 0 × 0, so a size comparison fails cleanly.
    return QImage::fromData(view.png().value_or(QByteArray()), "png");
}

} // namespace

class TestQrCodeView : public QObject
{
    Q_OBJECT

private slots:
    void startsWithACodeForTheSampleAddress()
    {
        QrCodeView view;
        view.show();
        QCOMPARE(view.input()->text(), QrCodeView::sampleAddress);
        QCOMPARE(view.correction(), QrCorrection::medium);
        QCOMPARE(view.size(), 512.0);
        QTRY_VERIFY(view.png().has_value());
        const int modules = QrSymbol::encode(QrCodeView::sampleAddress, QrCorrection::medium).size();
        // The scale is a whole number of pixels per module, so the image can be smaller than the
        // size asked for. With 25 modules, 512 / 33 gives 15 and the side is 33 * 15 = 495 pixels.
        const int side = (modules + 8) * (512 / (modules + 8));
        const QImage image = pictureOf(view);
        QCOMPARE(image.size(), QSize(side, side));
        QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
        // Four modules in from the corner the quiet zone ends, and the first module of the finder
        // pattern there is always dark.
        QCOMPARE(image.pixel(side / (modules + 8) * 4, side / (modules + 8) * 4), qRgb(0, 0, 0));
        QVERIFY(child<ActionButton>(&view, "save")->isEnabled());
        QCOMPARE(child<QLabel>(&view, "sizeLabel")->text(), QStringLiteral("Size: 512 px"));
    }

    void emptyTextShowsTheMessageUntilTypingAgain()
    {
        QrCodeView view;
        view.show();
        // Waiting for the first code makes the later check meaningful: clearing the text has to
        // remove a PNG that existed.
        QTRY_VERIFY(view.png().has_value());
        view.input()->clear();
        QTRY_COMPARE(view.errorText().value_or(QString()), QStringLiteral("Enter text to encode."));
        QVERIFY(!view.png());
        QVERIFY(!child<ActionButton>(&view, "save")->isEnabled());
        QVERIFY(child<StatusBanner>(&view, "error")->isVisible());

        view.input()->setText(QStringLiteral("back"));
        QTRY_VERIFY(view.png().has_value());
        QVERIFY(!view.errorText());
    }

    void typingRendersOnceAfterThePause()
    {
        QrCodeView view;
        QTRY_VERIFY(view.png().has_value());
        const int before = view.generation();
        // Four texts and a slider move follow each other without the event loop running, so they
        // must all fall into a single pause.
        for (const char *text : {"a", "ab", "abc", "abcd"})
            view.input()->setText(QString::fromLatin1(text));
        child<QSlider>(&view, "size")->setValue(40); // 320 px
        QCOMPARE(view.generation(), before);
        QTRY_COMPARE(view.generation(), before + 1);
        // At 320 px the scale is 320 / 29 = 11, which makes the image 319 pixels wide, a multiple
        // of 29.
        QTRY_COMPARE(pictureOf(view).width() % 29, 0); // "abcd" fits version 1: 21 modules + 8 of quiet zone
        // Lets the worker and its delivery finish, then checks that they did not start another
        // rendering.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(view.generation(), before + 1);
        QCOMPARE(view.size(), 320.0);
    }

    void levelDecidesWhetherLongTextFits()
    {
        QrCodeView view;
        view.show();
        // Lower-case letters need byte mode, where the largest symbol holds 1,273 bytes at level H
        // but 2,953 at level L, so 2000 letters fit only at the lower level.
        view.input()->setText(QString(2000, QLatin1Char('x')));
        view.setCorrection(QrCorrection::high);
        QTRY_COMPARE(view.errorText().value_or(QString()),
                     QStringLiteral("Too much text for a QR code at correction level H."));
        view.setCorrection(QrCorrection::low);
        QTRY_VERIFY(view.png().has_value());
    }

    void coloursApplyAtOnce()
    {
        QrCodeView view;
        view.show();
        QTRY_VERIFY(view.png().has_value());
        auto *foreground = child<SwatchRow>(&view, "foreground");
        auto *background = child<SwatchRow>(&view, "background");
        QTest::mouseClick(foreground, Qt::LeftButton, {}, foreground->circleRect(1).center());
        QTest::mouseClick(background, Qt::LeftButton, {}, background->circleRect(2).center());
        QCOMPARE(view.foreground(), 0x1E3A8Au);
        QCOMPARE(view.background(), 0xFEF3C7u);
        // Polls the corner pixel, since png() already held the old code before the clicks. The
        // corner lies in the quiet zone and so shows the background colour.
        QTRY_COMPARE(pictureOf(view).pixel(0, 0), qRgb(0xFE, 0xF3, 0xC7));
        const QImage image = pictureOf(view);
        // Turns the width back into pixels per module, so that (4 * scale, 4 * scale) hits the
        // first dark module.
        const int scale =
            image.width() / (QrSymbol::encode(QrCodeView::sampleAddress, QrCorrection::medium).size() + 8);
        QCOMPARE(image.pixel(4 * scale, 4 * scale), qRgb(0x1E, 0x3A, 0x8A));
    }

    void savesAsQrCodePngAndReportsFailures()
    {
        QTemporaryDir dir;
        TestServices services;
        QrCodeView view;
        view.show();
        QTRY_VERIFY(view.png().has_value());

        // The folders no/dir do not exist, so this save fails; the second save then shows that the
        // code was kept and can still be written.
        services.saveAnswer = dir.filePath(QStringLiteral("no/dir/qr.png"));
        view.save();
        auto *saveBanner = child<StatusBanner>(&view, "saveError");
        QVERIFY(saveBanner->isVisible()); // the failure is visible beside the code
        QVERIFY(saveBanner->message().startsWith(QStringLiteral("Couldn't save the file: ")));
        QVERIFY(view.png());

        services.saveAnswer = dir.filePath(QStringLiteral("qr.png"));
        view.save();
        QCOMPARE(services.proposedName, QStringLiteral("qr-code.png"));
        QCOMPARE(services.mimeType, QStringLiteral("image/png"));
        QFile saved(*services.saveAnswer);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), *view.png());
    }

    void textIsSavable()
    {
        QrCodeView view;
        const QMap<QString, SavableField> fields = view.savableFields();
        // The map has a single entry, so colours, size and level are not among the fields offered
        // for saving.
        QCOMPARE(fields.keys(), QStringList{QStringLiteral("input")});
        QCOMPARE(fields[QStringLiteral("input")].text(), QrCodeView::sampleAddress);
    }
};

QTEST_MAIN(TestQrCodeView)
#include "tst_qr_code_view.moc"
