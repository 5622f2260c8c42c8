// What surrounds the editor on a page: the status line's line-ending label
// and its conversion, counts of a huge text, and parse errors that lead the
// caret to their place.
#include "app/theme/DexaroStyle.h"
#include "app/theme/FocusRing.h"
#include "ui/json_views/JsonValidatorView.h"
#include "ui/kit/Kit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace dexaro;

namespace {

// The window owns the controller as its parent, and the pane once the layout takes it in. It is
// declared first because the controller's initialiser already needs its address.
struct PaneWindow
{
    QWidget window;
    TextController *controller;
    InputPane *pane;

    PaneWindow()
        : controller(new TextController(&window))
        , pane(new InputPane(QStringLiteral("Input"), controller))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(pane);
        window.resize(800, 500);
        window.show();
    }

    // Searches the pane's descendants at any depth, and gives null if there is no status line.
    TextStatusLine *status() const { return pane->findChild<TextStatusLine *>(); }
};

} // namespace

class TestEditorChrome : public QObject
{
    Q_OBJECT

private slots:
    // Sends QStandardPaths to test locations, so that the run does not touch the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void lineEndingIsShownAndConverted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("convertTo");
        QTest::addColumn<QString>("converted");
        QTest::newRow("LF to CRLF") << "a\nb\n"
                                    << "LF"
                                    << "CRLF"
                                    << "a\r\nb\r\n";
        QTest::newRow("CRLF to LF") << "a\r\nb"
                                    << "CRLF"
                                    << "LF"
                                    << "a\nb";
        QTest::newRow("CR to LF") << "a\rb\r"
                                  << "CR"
                                  << "LF"
                                  << "a\nb\n";
        // Each kind of break becomes one CR. The CRLF must shrink to a single CR, not two, so
        // eight units become seven.
        QTest::newRow("mixed to CR") << "a\r\nb\nc\rd"
                                     << "Mixed"
                                     << "CR"
                                     << "a\rb\rc\rd";
        // Text without a break is labelled LF but has nothing to convert, so this row expects no
        // choice in the menu and unchanged text.
        QTest::newRow("no break reads LF") << "abc"
                                           << "LF"
                                           << "CRLF"
                                           << "abc";
    }

    void lineEndingIsShownAndConverted()
    {
        QFETCH(QString, text);
        QFETCH(QString, label);
        QFETCH(QString, convertTo);
        QFETCH(QString, converted);
        PaneWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.controller->setText(text);
        QToolButton *button = w.status()->lineEndingButton();
        QVERIFY(button->isVisible());
        QCOMPARE(button->text(), label);

        // Choose in the menu the button opens, as a user does.
        bool chosen = false;
        // Queued before the click, because click() does not return until the menu has closed. The
        // timer fires inside the menu's event loop, where the menu is the active popup. A failed
        // QVERIFY here leaves just the lambda, not the test.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction *action : menu->actions()) {
                if (action->text() == convertTo && action->isEnabled()) {
                    action->trigger();
                    chosen = true;
                }
            }
            // Needed when no entry was triggered, as for "abc": an open menu would keep click()
            // from returning.
            menu->close();
        });
        button->click();
        // A choice must have been possible exactly when the text holds a break. For "abc" the
        // wanted entry has to be disabled or absent.
        QCOMPARE(chosen, text.contains(u'\n') || text.contains(u'\r'));
        QCOMPARE(w.controller->text(), converted);
        // The row without breaks changes nothing, so there is no step to undo.
        if (converted != text) {
            QCOMPARE(button->text(), convertTo);
            // One undoable step.
            w.pane->editor()->setFocus();
            QTest::keyClick(w.pane->editor(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(w.controller->text(), text);
        }
    }

    // Ctrl+Tab out of the editor lands on the line-ending button: it must
    // show where the focus went.
    void lineEndingButtonShowsTheFocusRing()
    {
        // The application takes ownership of the style and keeps it for the tests that run after
        // this one. It is set before the window exists, so the button is drawn with it from the
        // start.
        QApplication::setStyle(new DexaroStyle);
        PaneWindow w;
        // Waits for an active window, not just an exposed one, as keyboard focus is only given
        // inside an active window.
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.controller->setText(QStringLiteral("a\nb"));
        QToolButton *button = w.status()->lineEndingButton();
        QVERIFY(button->isVisible());
        // Draws the button afresh in its present state and counts the pixels whose red, green and
        // blue are each less than 24 away from the ring colour. The margin lets slightly blended
        // edges count too.
        const auto ringPixels = [button] {
            const QImage image = button->grab().toImage();
            const QColor ring = focusring::color();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    count += qAbs(c.red() - ring.red()) < 24 && qAbs(c.green() - ring.green()) < 24 &&
                             qAbs(c.blue() - ring.blue()) < 24;
                }
            return count;
        };
        // Taken without focus, so that pixels which resemble the ring anyway, such as parts of the
        // label, are subtracted below.
        const int before = ringPixels();
        w.pane->editor()->setFocus();
        QTest::keyClick(w.pane->editor(), Qt::Key_Tab, Qt::ControlModifier);
        QTRY_VERIFY(button->hasFocus());
        // Width plus height is half the button's outline. A 40 by 20 button needs at least 60 new
        // pixels of an outline of about 120, so a mere speck of colour does not pass.
        QVERIFY2(ringPixels() - before >= button->width() + button->height(),
                 qPrintable(QString("%1 -> %2").arg(before).arg(ringPixels())));
    }

    void emptyTextShowsNoLineEnding()
    {
        PaneWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        // The button is hidden for empty text, whereas "abc" above still shows LF. Empty text also
        // counts as 0 lines, not 1.
        QVERIFY(!w.status()->lineEndingButton()->isVisible());
        QVERIFY(w.status()->summary().endsWith(QStringLiteral("0 lines  \u00B7  0 chars  \u00B7  0 bytes")));
    }

    // A huge text is counted off the UI thread; the counts arrive, exact.
    void hugeTextIsCountedOnAWorker()
    {
        PaneWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        // 1,499,998 letters, two units of CRLF and one "é" make 1,500,001 chars. The "é" takes two
        // bytes in UTF-8, hence 1,500,002 bytes, and it stands on the second line.
        QString text = QString(1'499'998, u'a') + QStringLiteral("\r\n") + QChar(0xE9);
        w.controller->setText(text);
        // Waits up to 20 seconds for the worker. The checks that follow do not wait, so lines,
        // bytes and the button's label must be up to date once the chars are.
        QTRY_VERIFY_WITH_TIMEOUT(w.status()->summary().contains(QStringLiteral("1,500,001 chars")), 20000);
        QVERIFY(w.status()->summary().contains(QStringLiteral("2 lines")));
        QVERIFY(w.status()->summary().contains(QStringLiteral("1,500,002 bytes")));
        QCOMPARE(w.status()->lineEndingButton()->text(), QStringLiteral("CRLF"));
    }

    // Clicking a parse error puts the caret where the parser stopped.
    void parseErrorLeadsToItsPlace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("caret");
        // The parser stops at the comma where a value should be: "{" and LF are units 0 and 1, the
        // second line starts at 2, and its comma is at 9.
        QTest::newRow("second line") << "{\n  \"a\": ,\n}" << qsizetype(9);
        // The emoji is a surrogate pair at 2 and 3, and CRLF sits at 6 and 7, which puts "x" at 9.
        // Counting either pair as one unit would give 8.
        QTest::newRow("after CRLF and an emoji") << "[\"\U0001F600\",\r\n x]" << qsizetype(9);
    }

    void parseErrorLeadsToItsPlace()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, caret);
        JsonValidatorView view;
        view.resize(900, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.inputPane()->controller()->setText(text);
        // The result arrives some time after setText, so this polls until the banner shows an
        // error.
        QTRY_VERIFY(view.banner()->isVisible() && view.banner()->isError());
        QVERIFY2(view.banner()->pointsIntoText(), qPrintable(view.banner()->message()));
        QTest::mouseClick(view.banner(), Qt::LeftButton, {}, QPoint(4, 4));
        CodeField *editor = view.inputPane()->editor();
        QCOMPARE(editor->caretPosition(), caret);
        // Focus must move along with the caret, so that the user can type the correction at once.
        QVERIFY(editor->hasFocus());
    }
};

QTEST_MAIN(TestEditorChrome)
#include "tst_editor_chrome.moc"
