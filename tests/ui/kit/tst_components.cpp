/*
 * Tests the shared widgets one by one with simulated keys, clicks, drags and direct calls, and
 * checks both their state and the signals they send. Widgets that need a place on screen go into a
 * Window, which shows them and lets a test read the message bar. Text flows from a TextController
 * into the input pane and, in a TransformView, on to the output pane or the error banner. Tests
 * that save, open or copy create a FakeServices before the widgets that use it. Waiting macros are
 * used where a timer, layout or background task has to run first.
 */
#include "FakeServices.h"
#include "app/settings/AppSettings.h"
#include "core/errors/ToolException.h"
#include "ui/kit/Kit.h"
#include "ui/kit/components/MessageBar.h"

#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QUrl>
#include <QVBoxLayout>

using namespace dexaro;

namespace {

// A shown window with its own settings; the widget fills it.
struct Window
{
    QWidget window;
    AppSettings settings;

    explicit Window(QSize size = {1000, 600})
    {
        AppSettings::setScope(&window, &settings);
        window.resize(size);
        auto *layout = new QVBoxLayout(&window);
        // Without margins the widget takes the full size of the window, which lets tests set a
        // widget's height by sizing the window.
        layout->setContentsMargins(0, 0, 0, 0);
    }

    // The layout makes the widget a child of the window, which then owns it. The pointer is handed
    // back with its own type so that creation and placement fit in one statement.
    template <typename W> W *place(W *widget)
    {
        window.layout()->addWidget(widget);
        window.show();
        return widget;
    }

    // Gives an empty string when there is no bar or when it is hidden, so "no message" is a single
    // check.
    QString message() const
    {
        auto *bar = window.findChild<MessageBar *>();
        return bar && bar->isVisible() ? bar->message() : QString();
    }
};

// The transform used by the TransformView tests. An exclamation mark makes it throw, which gives a
// predictable error. Other text is returned in capitals.
QString upper(const QString &text)
{
    if (text.contains(u'!'))
        throw ToolException(QStringLiteral("No shouting allowed."));
    return text.toUpper();
}

} // namespace

class TestComponents : public QObject
{
    Q_OBJECT

private slots:
private slots:
    // The format hook draws through the line edit's own layout and leaves
    // undo, selection and input method composition alone.
    void valueFieldFormatsKeepTheEditorsBehaviour()
    {
        Window w;
        auto *field = w.place(new ValueField);
        QList<QPair<QString, int>> calls;
        // Records the text and cursor of each call and paints the full length red, so that the
        // test can see both when the formatter ran and whether its formats were drawn.
        field->setFormatter([&calls](const QString &text, int cursor) {
            calls.append({text, cursor});
            QTextLayout::FormatRange all;
            all.start = 0;
            all.length = int(text.size());
            all.format.setBackground(QColor(255, 0, 0));
            return QList<QTextLayout::FormatRange>{all};
        });
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QLineEdit *edit = field->edit();
        // Counts pixels of exactly the background colour set above. Blended edges of letters do
        // not count, so results are only compared with zero or with each other.
        auto redPixels = [edit] {
            const QImage image = edit->grab().toImage();
            int red = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    red += image.pixelColor(x, y) == QColor(255, 0, 0);
            return red;
        };
        // With no text the range has length 0, so nothing may be painted yet.
        QCOMPARE(redPixels(), 0);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("abcd"));
        QCOMPARE(calls.last(), (QPair<QString, int>{QStringLiteral("abcd"), 4}));
        const int shown = redPixels();
        QVERIFY(shown > 0);
        // Moving the cursor changes no text, yet the formatter must run again, because its result
        // may depend on the cursor.
        QTest::keyClick(edit, Qt::Key_Left);
        QCOMPARE(calls.last(), (QPair<QString, int>{QStringLiteral("abcd"), 3}));
        QTest::keyClicks(edit, QStringLiteral("xyz"));
        // The cursor stood between c and d, so the new letters go there. The longer text must also
        // show more red.
        QCOMPARE(edit->text(), QStringLiteral("abcxyzd"));
        QVERIFY(redPixels() > shown);
        // One undo takes back xyz as a single step. If applying formats edited the text or split
        // the undo history, this would not give abcd.
        edit->undo();
        QCOMPARE(edit->text(), QStringLiteral("abcd"));

        edit->setSelection(1, 2);
        // Applying the formats again must not drop the selection. It is also needed below, where
        // composing replaces it.
        field->refreshFormats();
        QCOMPARE(edit->selectedText(), QStringLiteral("bc"));

        // While an input method composes, its preedit stays untouched.
        const qsizetype before = calls.size();
        // Starting to compose removes the selected bc, so the surrounding text is ad. The
        // formatter must not be called during this time, not even through refreshFormats().
        QInputMethodEvent preedit(QStringLiteral("ka"), {});
        QApplication::sendEvent(edit, &preedit);
        field->refreshFormats();
        QCOMPARE(calls.size(), before);
        QCOMPARE(edit->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ad"));
        QInputMethodEvent commit;
        // The commit puts K at the cursor between a and d. The formatter is polled for afterwards,
        // since its call may follow the commit.
        commit.setCommitString(QStringLiteral("K"));
        QApplication::sendEvent(edit, &commit);
        QCOMPARE(edit->text(), QStringLiteral("aKd"));
        QTRY_COMPARE(calls.last().first, QStringLiteral("aKd"));
    }

    // A paste of several lines reaches the text as it does without formats.
    void valueFieldFormatsKeepPasting()
    {
        // The field without a formatter serves as the reference, so the test needs no fixed idea
        // of what the line breaks turn into. The other one has a formatter that returns no ranges,
        // which still uses the formatting path.
        Window w;
        auto *plain = w.place(new ValueField);
        auto *formatted = w.place(new ValueField);
        formatted->setFormatter([](const QString &, int) { return QList<QTextLayout::FormatRange>{}; });
        QApplication::clipboard()->setText(QStringLiteral("one\ntwo\r\nthree"));
        for (ValueField *field : {plain, formatted}) {
            field->setText(QStringLiteral("[]"));
            // Puts the cursor between the brackets, so that the paste lands inside existing text
            // and the final cursor position tells something.
            field->edit()->setCursorPosition(1);
            field->edit()->paste();
        }
        QVERIFY(!plain->text().isEmpty());
        QCOMPARE(formatted->text(), plain->text());
        QCOMPARE(formatted->edit()->cursorPosition(), plain->edit()->cursorPosition());
    }

    // The "Copied" label has to stay for its full time after the latest press, not after the first
    // one.
    void copyFeedbackRestartsOnSecondPress()
    {
        FakeServices services;
        Window w;
        auto *button = w.place(new CopyButton);
        button->setCopyText(QStringLiteral("abc"));
        QElapsedTimer clock;
        clock.start();
        button->click();
        QVERIFY(button->isCopied());
        QCOMPARE(button->label(), QStringLiteral("Copied"));
        QCOMPARE(services.clipboard, QStringList{"abc"});

        // Waits with the event loop running, so the first timer counts down meanwhile. If the
        // second press did not restart it, the label would go back about 600 ms too early.
        QTRY_VERIFY(clock.elapsed() >= 600);
        button->click();
        QElapsedTimer sinceSecond;
        sinceSecond.start();
        QTRY_VERIFY_WITH_TIMEOUT(!button->isCopied(), 3000);
        // The 50 ms of slack allow for timers that fire slightly early.
        QVERIFY2(sinceSecond.elapsed() >= CopyButton::feedbackMs - 50, "feedback runs from the second press");
        QCOMPARE(button->label(), QStringLiteral("Copy"));
    }

    // The source is asked on each copy. When it returns nullopt the fixed text is used, so the
    // first copy gives "fallback" and the second "live". With neither set, the button is disabled.
    void copyButtonUsesTheSourceFirst()
    {
        FakeServices services;
        CopyButton button;
        QVERIFY(!button.isEnabled());
        button.setCopyText(QStringLiteral("fallback"));
        button.setTextSource([] { return std::optional<QString>(); });
        button.copy();
        button.setTextSource([] { return std::optional(QStringLiteral("live")); });
        button.copy();
        QCOMPARE(services.clipboard, QStringList({"fallback", "live"}));
    }

    // Follows a large text through its states: read-only viewer, editable after "Edit anyway", and
    // read-only again for the next large text once the input was cleared.
    void largeInputIsShownReadOnly()
    {
        Window w;
        auto *controller = new TextController(&w.window);
        auto *pane = w.place(new InputPane(QStringLiteral("Input"), controller, QStringLiteral("sample")));
        // Exactly largeInput characters, so the limit itself already counts as large.
        controller->setText(QString(InputPane::largeInput, u'a'));
        QVERIFY(pane->showsViewer());
        QVERIFY(pane->editor()->isReadOnly());
        QVERIFY(pane->largeHint()->isVisible());
        QCOMPARE(pane->largeHint()->text(),
                 QStringLiteral("Large input (400 KB), shown read-only for speed."));
        // The read-only view shows the text itself.
        QCOMPARE(pane->editor()->document()->length(), InputPane::largeInput);
        pane->editor()->setFocus();
        // The key press goes to the viewer and must not reach the controller, whose length stays
        // the same.
        QTest::keyClicks(pane->editor(), QStringLiteral("x"));
        QCOMPARE(controller->document()->length(), InputPane::largeInput);

        QTest::mouseClick(pane->editAnywayButton(), Qt::LeftButton);
        QVERIFY(!pane->showsViewer());
        QVERIFY(!pane->editor()->isReadOnly());
        QVERIFY(!pane->largeHint()->isVisible());
        QTest::keyClicks(pane->editor(), QStringLiteral("x"));
        QCOMPARE(controller->document()->length(), InputPane::largeInput + 1);

        // Clearing also resets the choice to edit anyway. Without that, the next large text would
        // open in the editor.
        QTest::mouseClick(pane->clearButton(), Qt::LeftButton);
        QVERIFY(controller->isEmpty());
        QVERIFY(!pane->editAnyway());
        QVERIFY(!pane->editor()->isReadOnly());
        // A different length shows that the viewer displays the new text and not the one it held
        // before.
        controller->setText(QString(InputPane::largeInput + 5, u'b'));
        QVERIFY(pane->showsViewer());
        QVERIFY(pane->editor()->isReadOnly());
        QCOMPARE(pane->editor()->document()->length(), InputPane::largeInput + 5);
    }

    // Clear needs text to work on, while the sample button is also enabled on an empty pane. The
    // sample replaces the text already there.
    void inputButtons()
    {
        Window w;
        auto *controller = new TextController(&w.window);
        auto *pane = w.place(new InputPane(QStringLiteral("Input"), controller, QStringLiteral("{\"a\":1}")));
        QVERIFY(!pane->clearButton()->isEnabled());
        QVERIFY(pane->sampleButton()->isEnabled());
        controller->setText(QStringLiteral("mine"));
        QVERIFY(pane->clearButton()->isEnabled());
        QTest::mouseClick(pane->sampleButton(), Qt::LeftButton);
        QCOMPARE(controller->text(), QStringLiteral("{\"a\":1}"));
        QCOMPARE(pane->openButton()->toolTip(), QStringLiteral("Open file"));
    }

    void openFileFailureKeepsTheInput()
    {
        FakeServices services;
        Window w;
        auto *controller = new TextController(QStringLiteral("keep"), &w.window);
        auto *pane = w.place(new InputPane(QStringLiteral("Input"), controller));
        // openAnswer is still unset, so the fake dialog reports a cancel. That must leave the text
        // alone and show no message.
        pane->openFile(); // cancelled
        QCOMPARE(controller->text(), QStringLiteral("keep"));
        QVERIFY(w.message().isEmpty());

        services.openAnswer = QStringLiteral("/nonexistent/file.txt");
        pane->openFile();
        // The failure is polled for, as it may be reported after openFile() returns. Only the
        // start of the message is compared, because the reason after it is not fixed by this test.
        QTRY_VERIFY2(w.message().startsWith(u"Couldn't open the file: "), qPrintable(w.message()));
        QCOMPARE(controller->text(), QStringLiteral("keep"));
    }

    void footerNeedsRoom()
    {
        // The pane fills the window, so its height is 130 here and grows with the window. The
        // footer must appear through resizing alone.
        Window w({600, 130});
        auto *controller = new TextController(&w.window);
        auto *pane = w.place(new InputPane(QStringLiteral("Input"), controller));
        QTRY_COMPARE(pane->height(), 130);
        QVERIFY(!pane->footerShown());
        w.window.resize(600, 300);
        QTRY_VERIFY(pane->footerShown());
    }

    void saveOffersJsonAndReportsFailure()
    {
        FakeServices services;
        Window w;
        auto *pane = w.place(new OutputPane(QStringLiteral("Output")));
        // The target holds the name and the extension apart. The dialog should receive them joined
        // as formatted.json, together with the matching MIME type.
        pane->setSaveTarget(SaveTarget{QStringLiteral("formatted"), QStringLiteral("json")});
        QVERIFY(pane->saveButton()->isVisible());
        // The button is visible as soon as there is a target, but enabled only when there is text
        // to save.
        QVERIFY(!pane->saveButton()->isEnabled());
        pane->setText(QStringLiteral("{}"));
        QVERIFY(pane->saveButton()->isEnabled());

        services.saveAnswer = QStringLiteral("/nonexistent/dir/formatted.json");
        QTest::mouseClick(pane->saveButton(), Qt::LeftButton);
        QCOMPARE(services.lastMimeType, QStringLiteral("application/json"));
        QCOMPARE(services.lastProposedName, QStringLiteral("formatted.json"));
        // The message is read straight after the click, so a failed save has to be reported before
        // the click returns. The output must survive the failure.
        QVERIFY2(w.message().startsWith(u"Couldn't save the file: "), qPrintable(w.message()));
        QCOMPARE(pane->text(), QStringLiteral("{}"));
    }

    // Small input is transformed within setText, so the output is compared without waiting. The
    // control bar stays hidden as long as no control was added.
    void transformFollowsTheInput()
    {
        Window w;
        auto *controller = new TextController(&w.window);
        auto *view = w.place(new TransformView(controller, upper, {.sample = QStringLiteral("hi")}));
        QVERIFY(!view->controlBar()->isVisible());
        QVERIFY(!view->banner()->isVisible());

        controller->setText(QStringLiteral("abc"));
        QCOMPARE(view->outputPane()->text(), QStringLiteral("ABC"));

        controller->setText(QStringLiteral("abc!"));
        QVERIFY(view->banner()->isVisible());
        QCOMPARE(view->banner()->message(), QStringLiteral("No shouting allowed."));
        QVERIFY(view->banner()->isError());
        // An error must empty the output. Otherwise the ABC of the previous input would look like
        // the result for the new one.
        QVERIFY(view->outputPane()->text().isEmpty());
    }

    void largeTransformShowsProgress()
    {
        Window w;
        auto *controller = new TextController(&w.window);
        auto *view = w.place(new TransformView(controller, upper));
        // This text is large enough to be transformed in the background, so the busy state can be
        // observed before any events are handled.
        controller->setText(QString(300000, u'a'));
        QVERIFY(view->outputPane()->isBusy());
        QVERIFY(view->outputPane()->spinner()->isVisible());
        QTRY_VERIFY(!view->outputPane()->isBusy());
        QCOMPARE(view->outputPane()->text(), QString(300000, u'A'));
        QVERIFY(!view->outputPane()->spinner()->isVisible());
    }

    void optionsAndSavings()
    {
        Window w;
        auto *controller = new TextController(&w.window);
        TransformOptions options;
        // Receives the size of the input and the output text. The simple wording makes both
        // numbers visible in the hint.
        options.savings = [](qsizetype in, const QString &out) {
            return QStringLiteral("%1 to %2").arg(in).arg(out.size());
        };
        auto *view = w.place(new TransformView(controller, upper, options));
        auto *repeat = new CountStepper(QStringLiteral("Repeat"), 1, 3);
        view->addControl(repeat);
        // Each step installs a new transform that repeats the text n times and no longer uses
        // capitals. The view must recompute although the input stays the same, so ab becomes abab
        // and the hint changes from "2 to 2" to "2 to 4".
        connect(repeat, &CountStepper::valueChanged, view, [view](int n) {
            view->setTransform([n](const QString &text) { return text.repeated(n); }, {n});
        });
        QVERIFY(view->controlBar()->isVisible());
        controller->setText(QStringLiteral("ab"));
        QCOMPARE(view->savingsHint()->text(), QStringLiteral("2 to 2"));
        QTest::mouseClick(repeat->increaseButton(), Qt::LeftButton);
        QCOMPARE(view->outputPane()->text(), QStringLiteral("abab"));
        QCOMPARE(view->savingsHint()->text(), QStringLiteral("2 to 4"));
    }

    // The count can be typed as well as stepped: a whole number in range
    // applies as it is typed; the field refuses anything else, and leaving
    // it shows the value in force.
    void stepperTyping_data()
    {
        // Every row starts from a count of 3 with a maximum of 500. An expected value of 3
        // therefore means that the input had no effect.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key"); // pressed after typing, 0 for none
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a number") << "12" << 0 << 12 << "12";
        QTest::newRow("the maximum") << "500" << int(Qt::Key_Return) << 500 << "500";
        QTest::newRow("past the maximum is kept to it") << "999" << int(Qt::Key_Return) << 500 << "500";
        QTest::newRow("letters are refused") << "ab" << int(Qt::Key_Return) << 3 << "3";
        QTest::newRow("zero becomes one") << "0" << int(Qt::Key_Return) << 1 << "1";
        QTest::newRow("emptied, then enter") << "" << int(Qt::Key_Return) << 3 << "3";
        // Nothing is typed in the arrow rows, so the step starts from the 3 that is still in the
        // field.
        QTest::newRow("up steps") << "" << int(Qt::Key_Up) << 4 << "4";
        QTest::newRow("down steps") << "" << int(Qt::Key_Down) << 2 << "2";
    }
    void stepperTyping()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, value);
        QFETCH(QString, shown);
        CountStepper stepper(QStringLiteral("Count"), 3, 500);
        QSignalSpy changes(&stepper, &CountStepper::valueChanged);
        stepper.field()->selectAll();
        // Empties the field for rows that type something or press Return. The arrow rows are left
        // out, as they need the original text.
        if (!typed.isEmpty() || key == Qt::Key_Return)
            QTest::keyClick(stepper.field(), Qt::Key_Backspace);
        QTest::keyClicks(stepper.field(), typed);
        if (key)
            QTest::keyClick(stepper.field(), Qt::Key(key));
        QCOMPARE(stepper.value(), value);
        QCOMPARE(stepper.field()->text(), shown);
        // The signal reports changes only, so rows that end at 3 must not have sent any, not even
        // while the field was empty.
        QCOMPARE(changes.isEmpty(), value == 3);
        // Only the last signal is compared, since typing can send several: 12 passes through 1 on
        // its way.
        if (!changes.isEmpty())
            QCOMPARE(changes.last().first().toInt(), value);
    }

    // Holding a step button repeats it.
    void stepperRepeatsWhileHeld()
    {
        // The maximum of 1000 is far away, so that the stop seen later comes from releasing the
        // button and not from the limit.
        CountStepper stepper(QStringLiteral("Count"), 1, 1000);
        stepper.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stepper));
        QTest::mousePress(stepper.increaseButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(stepper.value() >= 5, 3000);
        QTest::mouseRelease(stepper.increaseButton(), Qt::LeftButton);
        const int reached = stepper.value();
        // Waits for three repeat intervals, so a timer that kept running after the release would
        // have changed the value.
        QTest::qWait(3 * CountStepper::repeatIntervalMs);
        QCOMPARE(stepper.value(), reached);
    }

    void stepperBounds()
    {
        // The range is 1 to 2, so a single step goes from one end to the other. At each end the
        // button that would leave the range is disabled.
        CountStepper stepper(QStringLiteral("Count"), 1, 2);
        QVERIFY(!stepper.decreaseButton()->isEnabled());
        QVERIFY(stepper.increaseButton()->isEnabled());
        QSignalSpy changes(&stepper, &CountStepper::valueChanged);
        stepper.increaseButton()->click();
        QCOMPARE(stepper.value(), 2);
        QVERIFY(!stepper.increaseButton()->isEnabled());
        QVERIFY(stepper.decreaseButton()->isEnabled());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(stepper.decreaseButton()->toolTip(), QStringLiteral("Decrease"));
    }

    void dropdownWidth()
    {
        Dropdown narrow({QStringLiteral("a"), QStringLiteral("bb")});
        QFont large = narrow.font();
        large.setPixelSize(14);
        large.setWeight(QFont::Medium);
        // The width follows the widest label, measured in the widget's own font and in a 14 pixel
        // medium one, whichever is larger. A fixed 38 is added and the sum is rounded up.
        const double widest = std::max(QFontMetricsF(large).horizontalAdvance(QStringLiteral("bb")),
                                       QFontMetricsF(narrow.font()).horizontalAdvance(QStringLiteral("bb")));
        QCOMPARE(narrow.sizeHint().width(), int(std::ceil(widest + 38)));
        QCOMPARE(narrow.sizeHint().height(), 32);

        // A label that would need more room than widthCap does not widen the control beyond it.
        Dropdown wide({QStringLiteral("a considerably longer label than fits")});
        QCOMPARE(wide.sizeHint().width(), Dropdown::widthCap);
    }

    void dropdownChooses()
    {
        Window w;
        QString chosen;
        // Dropdown::of works with values: one function turns a value into its label, and the
        // callback receives the value that was picked.
        auto *dropdown = w.place(Dropdown::of<QString>(
            {QStringLiteral("UTF-8"), QStringLiteral("Latin-1")}, [](const QString &s) { return s; },
            QStringLiteral("UTF-8"), [&chosen](const QString &s) { chosen = s; }));
        QCOMPARE(dropdown->currentIndex(), 0);
        QTest::mouseClick(dropdown, Qt::LeftButton);
        QVERIFY(dropdown->isMenuOpen());
        // The open menu is a popup window of its own, so the keys are sent there and not to the
        // dropdown. One step down goes from the current UTF-8 to Latin-1.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        QVERIFY(!dropdown->isMenuOpen());
        QCOMPARE(chosen, QStringLiteral("Latin-1"));
        QCOMPARE(dropdown->currentText(), QStringLiteral("Latin-1"));
    }

    void segmentedChooses()
    {
        Window w;
        int chosen = 0;
        // The initial selection is given as the value 2, which is index 0. Clicking the segment
        // with index 2 must report its value, 8.
        auto *segmented = w.place(Segmented::of<int>(
            {2, 4, 8}, [](const int &n) { return QString::number(n); }, 2,
            [&chosen](const int &n) { chosen = n; }));
        QCOMPARE(segmented->currentIndex(), 0);
        QTest::mouseClick(segmented->strip(), Qt::LeftButton, {}, segmented->segmentRect(2).center());
        QCOMPARE(chosen, 8);
        QCOMPARE(segmented->currentIndex(), 2);
    }

    // Choices added while the bar is laid out (a page switching modes) widen
    // the control; the scroll bar it showed for a moment must not leave the
    // control a scroll bar's height taller, off centre in its row.
    void segmentedKeepsItsHeightWhenItGainsChoices()
    {
        QWidget window;
        auto *bar = new ControlBar(&window);
        auto *first = new Segmented({QStringLiteral("JSON to YAML"), QStringLiteral("YAML to JSON")}, 0, bar);
        auto *second = new Segmented({QStringLiteral("2 spaces"), QStringLiteral("4 spaces")}, 0, bar);
        bar->addControl(first);
        bar->addControl(second);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(bar);
        layout->addStretch();
        // At this width there is room for all the choices, including the two added later, so no
        // scroll bar is needed in the end.
        window.resize(900, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int height = second->minimumSizeHint().height(); // one row of segments
        // Waits until the first layout has settled, so that the change below starts from the
        // correct height.
        QTRY_COMPARE(second->height(), height);
        second->setItems({QStringLiteral("2 spaces"), QStringLiteral("4 spaces"), QStringLiteral("Tab"),
                          QStringLiteral("Minify")});
        // Gives the layout time to react first. Checking at once could pass before the scroll bar
        // had a chance to appear.
        QTest::qWait(50);
        QApplication::processEvents();
        QVERIFY(!second->horizontalScrollBar()->isVisible());
        QCOMPARE(second->height(), height);
        QCOMPARE(second->geometry().center().y(), first->geometry().center().y());
    }

    void checkLabelToggles()
    {
        Window w;
        auto *check = w.place(new CheckLabel(QStringLiteral("Sort keys")));
        QSignalSpy toggles(check, &QAbstractButton::toggled);
        // Clicks 4 pixels from the right edge, so the control has to react over its whole width.
        // One click must send exactly one toggled signal.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->width() - 4, check->height() / 2));
        QVERIFY(check->isChecked());
        QCOMPARE(toggles.count(), 1);
    }

    void valueRowCopiesItsValue()
    {
        FakeServices services;
        ValueRow row(QStringLiteral("Unix"), QStringLiteral("1700000000"));
        row.copyButton()->click();
        // Only the value is copied, without the label of the row.
        QCOMPARE(services.clipboard, QStringList{"1700000000"});
    }

    void dropTargetReportsHoverAndFiles()
    {
        Window w;
        auto *zone = w.place(new Hint(QStringLiteral("Drop here")));
        auto *target = new FileDropTarget(zone);
        QSignalSpy hover(target, &FileDropTarget::hoverChanged);
        QSignalSpy dropped(target, &FileDropTarget::dropped);

        // The drag events keep a pointer to this data, so it has to outlive them.
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png")),
                       QUrl::fromLocalFile(QStringLiteral("/tmp/b.png"))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
        // The events are sent to the zone, not to the target object, which has to pick them up
        // from the widget it was created for.
        QApplication::sendEvent(zone, &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(target->isHovered());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(zone, &drop);
        QVERIFY(!target->isHovered());
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(dropped[0][0].toStringList(), QStringList({"/tmp/a.png", "/tmp/b.png"}));
        // The hover signal is sent twice, once when the files enter and once when the drop ends
        // the hover.
        QCOMPARE(hover.count(), 2);

        // Text without files is not taken.
        QMimeData text;
        text.setText(QStringLiteral("hello"));
        QDragEnterEvent textEnter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
        QApplication::sendEvent(zone, &textEnter);
        QVERIFY(!target->isHovered());
    }

    void showErrorNeedsAWindowOnScreen()
    {
        // This widget was never shown, so the error must not even create a message bar.
        QWidget hidden;
        showError(&hidden, QStringLiteral("nobody sees this"));
        QVERIFY(!hidden.findChild<MessageBar *>());

        Window w;
        auto *label = w.place(new Hint(QStringLiteral("x")));
        // The error is raised on a child widget, yet the bar has to be found in the window around
        // it.
        showError(label, QStringLiteral("Something failed."));
        QCOMPARE(w.message(), QStringLiteral("Something failed."));
    }
};

// Creates the application object that the widgets need before the slots run.
QTEST_MAIN(TestComponents)
#include "tst_components.moc"
