/*
 * Exercises two pages that mirror each other: one decodes Base64 text into an image that can be
 * saved, the other encodes an image file as Base64 text. The tests put data in through the text
 * controller, receiveImage() or a simulated drop, then read the result from the view and its named
 * child widgets. Most results are checked at once, while the preview picture is polled. Tests that
 * save create a TestServices first, which answers the file dialog and records the name and type
 * the page proposed. Views are shown wherever isVisible() is checked, since a child of a hidden
 * window never counts as visible.
 */
#include "TestServices.h"
#include "tests/core/image_tools/ImageFixtures.h"

#include "core/image_tools/ImageTools.h"
#include "ui/image_views/Base64ToImageView.h"
#include "ui/image_views/ImageDropZone.h"
#include "ui/image_views/ImagePreview.h"
#include "ui/image_views/ImageToBase64View.h"
#include "ui/kit/components/CheckLabel.h"
#include "ui/kit/components/Hint.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/OutputPane.h"
#include "ui/kit/components/StatusBanner.h"
#include "ui/kit/editor/TextController.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace dexaro;

namespace {

// Looks through all descendants for one with both this type and this object name. A miss aborts
// the whole run through qFatal(), so callers use the result without a null check.
template <typename T> T *child(QWidget *view, const char *name)
{
    T *found = view->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// Qt can read GIF but has no writer for it, so the picture is encoded as PNG first and then
// converted.
QByteArray gifBytes()
{
    return ImageTools::convert({fixtures::qtEncoded(fixtures::reference(true), "png"), ImageFormat::gif, 85});
}

} // namespace

class TestBase64ImageViews : public QObject
{
    Q_OBJECT

private slots:
    void sampleIsTheGradientPng()
    {
        Base64ToImageView view;
        view.show();
        view.input()->setText(Base64ToImageView::sampleImage());
        QVERIFY(Base64ToImageView::sampleImage().startsWith(QStringLiteral("data:image/png;base64,")));
        // Detection has to be done when setText() returns, as the result is dereferenced without
        // waiting.
        QCOMPARE(view.detected()->extension, QStringLiteral("png"));
        QVERIFY(child<Hint>(&view, "imageHint")->text().startsWith(QStringLiteral("PNG · ")));
        auto *preview = child<ImagePreview>(&view, "preview");
        // The picture reaches the preview later than the text is decoded, so only this check
        // polls.
        QTRY_COMPARE(preview->picture().size(), QSize(96, 96));
        QVERIFY(child<KitButton>(&view, "save")->isEnabled());
        QVERIFY(!child<StatusBanner>(&view, "decodeError")->isVisible());
    }

    void everySpellingOfTheSameImageDecodes_data()
    {
        QTest::addColumn<QString>("text");
        const QByteArray png = ImageTools::samplePng();
        const QString plain = QString::fromLatin1(png.toBase64());
        QString wrapped;
        // Breaks the text into lines of 76 characters, the usual MIME length. The last line may be
        // shorter, because mid() stops at the end of the string.
        for (qsizetype i = 0; i < plain.size(); i += 76)
            wrapped += plain.mid(i, 76) + QLatin1Char('\n');
        // This alphabet has - and _ in place of + and /, and the = signs at the end are dropped,
        // so the decoder has to work out the length without them.
        QString urlSafe =
            QString::fromLatin1(png.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        QTest::newRow("plain") << plain;
        QTest::newRow("with line breaks") << wrapped;
        QTest::newRow("url-safe without padding") << urlSafe;
        QTest::newRow("data uri in capitals") << QStringLiteral("DATA:image/png;base64,") + plain;
    }

    void everySpellingOfTheSameImageDecodes()
    {
        QFETCH(QString, text);
        Base64ToImageView view;
        view.input()->setText(text);
        // Compared with the original bytes, so each spelling has to decode to exactly the same
        // image and not merely to some valid one.
        QCOMPARE(view.bytes(), ImageTools::samplePng());
        QCOMPARE(view.detected()->mimeType, QStringLiteral("image/png"));
    }

    void badInputNamesTheProblem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Four letters carry 4 * 6 = 24 bits, which is three whole bytes. The text is therefore
        // valid Base64, and only the image check can reject it.
        QTest::newRow("three bytes of no image")
            << QStringLiteral("hell") << QStringLiteral("The decoded data is not a supported image.");
        // A single character holds 6 bits, too few for one byte.
        QTest::newRow("one character") << QStringLiteral("h") << QStringLiteral("Input is not valid Base64.");
        // Four letters make a full group and the fifth leaves 6 bits over, the same problem as a
        // lone character.
        QTest::newRow("five letters")
            << QStringLiteral("hello") << QStringLiteral("Input is not valid Base64.");
        // The length is right here, but $ isn't in either Base64 alphabet.
        QTest::newRow("bad characters")
            << QStringLiteral("ab$d") << QStringLiteral("Input is not valid Base64.");
    }

    void badInputNamesTheProblem()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        Base64ToImageView view;
        view.show();
        view.input()->setText(text);
        auto *banner = child<StatusBanner>(&view, "decodeError");
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->message(), message);
        QVERIFY(!child<KitButton>(&view, "save")->isEnabled());

        // Empty input is a normal state and not an error, so the banner has to disappear.
        view.input()->clear();
        QVERIFY(!banner->isVisible());
    }

    void savesUnderTheDetectedType_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mimeType");
        QTest::newRow("png") << ImageTools::samplePng() << QStringLiteral("image.png")
                             << QStringLiteral("image/png");
        QTest::newRow("webp") << fixtures::qtEncoded(fixtures::reference(true), "webp")
                              << QStringLiteral("image.webp") << QStringLiteral("image/webp");
    }

    void savesUnderTheDetectedType()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QString, mimeType);
        QTemporaryDir dir;
        // Declared before the view so that it is installed when the page asks for a file name, and
        // is destroyed only after the view.
        TestServices services;
        services.saveAnswer = dir.filePath(name);
        Base64ToImageView view;
        view.input()->setText(QString::fromLatin1(bytes.toBase64()));
        view.save();
        QCOMPARE(services.proposedName, name);
        QCOMPARE(services.mimeType, mimeType);
        QFile saved(*services.saveAnswer);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The file has to hold the decoded bytes unchanged; encoding the picture again could give
        // a different file.
        QCOMPARE(saved.readAll(), bytes);
    }

    void failedSaveIsShown()
    {
        QTemporaryDir dir;
        TestServices services;
        // The folders in this path don't exist, so the dialog succeeds but the file can't be
        // created.
        services.saveAnswer = dir.filePath(QStringLiteral("no/such/dir/image.png"));
        Base64ToImageView view;
        view.show();
        view.input()->setText(Base64ToImageView::sampleImage());
        view.save();
        auto *banner = child<StatusBanner>(&view, "saveError");
        QVERIFY(banner->isVisible());
        QVERIFY(banner->message().startsWith(QStringLiteral("Couldn't save the file: ")));
    }

    void inputIsSavable()
    {
        Base64ToImageView view;
        const QMap<QString, SavableField> fields = view.savableFields();
        QCOMPARE(fields.keys(), QStringList{QStringLiteral("input")});
        // The field must write through to the page's own text controller; storing the value in the
        // map alone would fail the next check.
        fields[QStringLiteral("input")].setText(QStringLiteral("aGVsbG8="));
        QCOMPARE(view.input()->text(), QStringLiteral("aGVsbG8="));
    }

    void imageBecomesBase64WithOrWithoutPrefix()
    {
        const QByteArray gif = gifBytes();
        ImageToBase64View view;
        view.show();
        QVERIFY(child<OutputPane>(&view, "output")->text().isEmpty());
        view.receiveImage(gif, QStringLiteral("anim.gif"));
        const QString withPrefix = child<OutputPane>(&view, "output")->text();
        QVERIFY(withPrefix.startsWith(QStringLiteral("data:image/gif;base64,")));
        // The second number counts the whole text, prefix included. The text is plain ASCII, so
        // its characters and bytes are equal in number.
        QCOMPARE(child<Hint>(&view, "sizes")->text(),
                 QStringLiteral("%1 bytes → %2 bytes of text").arg(gif.size()).arg(withPrefix.size()));

        // The prefix is on by default, so one click turns it off. The output must be rebuilt from
        // the image already held, as it isn't passed in again.
        QTest::mouseClick(child<CheckLabel>(&view, "includePrefix"), Qt::LeftButton);
        QVERIFY(!view.includePrefix());
        QCOMPARE(child<OutputPane>(&view, "output")->text(), QString::fromLatin1(gif.toBase64()));
    }

    void aFileOfNoImageTypeIsRefused()
    {
        ImageToBase64View view;
        view.show();
        // A good image goes in first, so the refusal has to clear an earlier result and not just
        // leave an empty page empty.
        view.receiveImage(gifBytes(), QStringLiteral("a.gif"));
        view.receiveImage(QByteArray("%PDF-1.7\n"), QStringLiteral("doc.pdf"));
        QVERIFY(!view.bytes());
        QCOMPARE(view.errorText().value_or(QString()),
                 QStringLiteral("This file couldn't be read as an image."));
        QVERIFY(child<StatusBanner>(&view, "error")->isVisible());
        QVERIFY(child<OutputPane>(&view, "output")->text().isEmpty());
    }

    void droppingAFileFillsTheOutput()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ImageTools::samplePng());
        // Closing flushes the bytes, so the view finds the complete image when it opens the path.
        file.close();

        ImageToBase64View view;
        view.show();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The events go straight to the drop zone, enter before drop as in a real drag.
        QApplication::sendEvent(view.dropZone(), &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.dropZone(), &drop);
        // The file must have been read by the time the drop event returns. If no image was taken,
        // value_or() gives empty bytes and the comparison fails cleanly.
        QCOMPARE(view.bytes().value_or(QByteArray()), ImageTools::samplePng());
        QCOMPARE(view.outputText(), ImageTools::dataUri(ImageTools::samplePng()));
    }
};

QTEST_MAIN(TestBase64ImageViews)
#include "tst_base64_image_views.moc"
