/*
 * Drives a real CodeField with synthesized mouse and key events and checks what it selects,
 * scrolls and paints, from the focus border to million-character lines and mixed-direction text. A
 * test builds its own Window, usually fills the field through its controller, turns text offsets
 * into viewport points with pointOf, and reads the result back from the field. Offsets count
 * UTF-16 units, so a CRLF break takes two and an emoji takes two. Where the answer arrives only
 * after events have run, the QTRY macros spin the event loop until it does.
 */
#include "app/settings/AppSettings.h"
#include "app/theme/Palette.h"
#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/TextDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

using namespace dexaro;

namespace {

// A shown window holding one field under its own settings.
struct Window
{
    QWidget window;
    AppSettings settings;
    // Takes window as its parent, which works because window is declared first and so already
    // exists. The parent deletes the field; nothing here may.
    CodeField *field = new CodeField(nullptr, &window);

    explicit Window(QSize size = {400, 300})
    {
        AppSettings::setScope(&window, &settings);
        field->setGeometry(QRect(QPoint(0, 0), size));
        window.resize(size);
        window.show();
        // Keyboard focus needs an active window. Without this, hasFocus() could stay false on a
        // platform that doesn't activate new windows by itself.
        QApplication::setActiveWindow(&window);
        field->setFocus();
    }

    // The point is in viewport coordinates, as the mouse calls below need. It holds only until the
    // next scroll, edit or wrap change, so tests ask for it right before they click.
    QPoint pointOf(qsizetype offset) const { return field->offsetRect(offset).center(); }
};

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(u'\n');
}

} // namespace

class TestEditorView : public QObject
{
    Q_OBJECT

private slots:
    // Focus shows as an accent border, on a read-only field too: Tab and
    // Ctrl+Tab stop on output fields, and a stop with no mark loses the user.
    void focusShowsAsAnAccentBorder_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("editable") << false;
        QTest::newRow("read-only") << true;
    }
    void focusShowsAsAnAccentBorder()
    {
        QFETCH(bool, readOnly);
        Window w;
        w.field->setReadOnly(readOnly);
        // Declared after w so that it is destroyed first and leaves the window's children. The
        // other way round, the window would delete an object that lives on the stack.
        QWidget other(&w.window);
        other.setFocusPolicy(Qt::StrongFocus);
        other.setGeometry(0, 310, 10, 10);
        other.show();
        // Samples the middle of the top edge in image pixels, so it also works when the grab is
        // scaled for a dense screen. Each channel may differ by up to 39: an accent red of 100
        // accepts 61 to 139.
        const auto borderIsAccent = [&w] {
            const QImage image = w.field->grab().toImage();
            const QColor edge = image.pixelColor(image.width() / 2, 0);
            const QColor accent = Palette::current().accent;
            return qAbs(edge.red() - accent.red()) < 40 && qAbs(edge.green() - accent.green()) < 40 &&
                   qAbs(edge.blue() - accent.blue()) < 40;
        };
        w.field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.field->hasFocus());
        QVERIFY(borderIsAccent());
        other.setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(other.hasFocus());
        // The same pixel has to lose the accent, or a border that never changes would pass.
        QVERIFY(!borderIsAccent());
    }

    void clicksPlaceTheCaretAndSelectWordsAndLines()
    {
        Window w;
        w.field->controller()->setText(QStringLiteral("alpha beta\r\ngamma"));
        QWidget *viewport = w.field->viewport();
        // In this text beta covers 6 to 9, \r is 10, \n is 11 and gamma starts at 12, so offset 7
        // is inside beta.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, w.pointOf(7));
        QCOMPARE(w.field->caretPosition(), 7);
        QCOMPARE(w.field->controller()->selection(), (TextSelection{7, 7}));

        QTest::mouseDClick(viewport, Qt::LeftButton, {}, w.pointOf(7));
        QCOMPARE(w.field->selectedText(), QStringLiteral("beta"));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, w.pointOf(7)); // the third click
        QCOMPARE(w.field->selectedText(), QStringLiteral("alpha beta\r\n"));

        QTest::mouseClick(viewport, Qt::LeftButton, {}, w.pointOf(14));
        // The plain click at 14 set the anchor and Shift+click moves only the caret, here
        // backwards. The selection is 2 to 14, with the break between the lines kept as \r\n.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, w.pointOf(2));
        QCOMPARE(w.field->selectedText(), QStringLiteral("pha beta\r\nga"));
    }

    void dragSelectsAndScrollsPastTheEdge()
    {
        Window w;
        w.field->controller()->setText(numberedLines(500));
        w.field->setSelection(0, 0);
        QWidget *viewport = w.field->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, w.pointOf(2));
        QTest::mouseMove(viewport, QPoint(40, viewport->height() + 20));
        // No further mouse move is sent, so the field has to keep scrolling by itself while the
        // button is held below its edge.
        QTRY_VERIFY(w.field->firstVisibleLine() > 5);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(40, viewport->height() + 20));
        QCOMPARE(w.field->anchorPosition(), 2);
        // The caret has to travel with the scrolling; a view that moved alone would leave it above
        // the first visible line.
        QVERIFY(w.field->caretPosition() > w.field->document()->lineStart(w.field->firstVisibleLine()));
    }

    void pageKeysMoveByAScreen()
    {
        Window w;
        w.field->controller()->setText(numberedLines(300));
        w.field->setSelection(0, 0);
        QTest::keyClick(w.field, Qt::Key_PageDown);
        // lineAt counts from 0, while the gutter numbers checked at the end of this test count
        // from 1.
        const qsizetype line = w.field->document()->lineAt(w.field->caretPosition());
        QVERIFY(line > 5);
        QVERIFY(w.field->firstVisibleLine() > 0);
        QTest::keyClick(w.field, Qt::Key_PageUp);
        QCOMPARE(w.field->document()->lineAt(w.field->caretPosition()), 0);
        QTest::keyClick(w.field, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(w.field->caretPosition(), w.field->document()->length());
        QVERIFY(w.field->caretRect().bottom() <= w.field->viewport()->height());
        QVERIFY(w.field->visibleLineNumbers().last().number == 300);
    }

    void wrapKeepsTheTopLineAndCaret()
    {
        Window w;
        const QString text = numberedLines(100) + u'\n' + QString(2000, u'w') + u'\n' + numberedLines(100);
        w.field->controller()->setText(text);
        w.field->goTo(101, 1);
        const qsizetype caret = w.field->caretPosition();
        QVERIFY(w.field->visibleLineNumbers().size() < 100);
        // A wrapped line has one gutter number however many rows it fills, so this count is small
        // while the long line fills the view. Unwrapped, more lines fit and the count must grow.
        const int wrapped = int(w.field->visibleLineNumbers().size());

        w.field->setWordWrap(false);
        w.field->viewport()->repaint();
        QTRY_VERIFY(w.field->horizontalScrollBar()->maximum() > 0); // the long line is on screen
        QCOMPARE(w.field->caretPosition(), caret);
        QVERIFY(w.field->visibleLineNumbers().size() > wrapped); // the long line takes one row
        const QRect caretBox = w.field->caretRect();
        QVERIFY(caretBox.top() >= 0 && caretBox.bottom() <= w.field->viewport()->height());

        w.field->setWordWrap(true);
        QCOMPARE(w.field->caretPosition(), caret);
        QVERIFY(w.field->caretRect().top() >= 0);
    }

    void wrappedLongLineScrollsByRows()
    {
        Window w;
        // Word wrap isn't switched on here; the test relies on a new field wrapping by default.
        w.field->controller()->setText(QString(20000, u'w') + QStringLiteral("\nend"));
        QScrollBar *bar = w.field->verticalScrollBar();
        QVERIFY(bar->maximum() > 20); // rows of the one long line, not lines
        bar->setValue(bar->maximum());
        const QList<CodeField::GutterLine> numbers = w.field->visibleLineNumbers();
        QVERIFY(!numbers.isEmpty());
        QCOMPARE(numbers.last().number, 2);
        bar->setValue(bar->maximum() / 2);
        QVERIFY(w.field->visibleLineNumbers().isEmpty()); // inside line 1, below its number
        QCOMPARE(w.field->firstVisibleLine(), 0);
    }

    void longLineEditsInPlace()
    {
        Window w;
        w.field->setWordWrap(false);
        QString line(1000000, u'a');
        // A tab's width depends on where it starts, so x positions can't be had by multiplying a
        // fixed character width. Offset 500000 is no multiple of 7 and so holds an a.
        for (qsizetype i = 0; i < line.size(); i += 7)
            line[i] = u'\t';
        w.field->controller()->setText(line);
        w.field->setSelection(500000, 500000);
        QVERIFY(w.field->horizontalScrollBar()->value() > 0);
        const QRect caret = w.field->caretRect();
        // Setting the selection must also scroll sideways until the whole caret is inside the
        // viewport.
        QVERIFY(caret.left() >= 0 && caret.right() <= w.field->viewport()->width());
        QTest::keyClick(w.field, Qt::Key_X);
        QCOMPARE(w.field->controller()->text().size(), 1000001);
        QCOMPARE(w.field->controller()->text().at(500000), u'x');
        // A click where the caret is drawn lands on the caret's offset.
        const QRect after = w.field->caretRect();
        // The typed x took offset 500000, so the caret is now at 500001. One pixel to the right is
        // still nearest to that offset.
        QCOMPARE(w.field->offsetAt(after.center() + QPoint(1, 0)), 500001);
    }

    void longLineCutsKeepSurrogatePairsWhole()
    {
        Window w;
        w.field->setWordWrap(false);
        QString line;
        const QString face = QString::fromUcs4(U"\U0001F600");
        // Each face is two UTF-16 units, making 600000 in all. Pairs start at even offsets, so an
        // odd result from offsetAt would cut one in half; 300000 is the start of a pair.
        for (int i = 0; i < 300000; ++i)
            line += face;
        w.field->controller()->setText(line);
        w.field->setSelection(300000, 300000);
        QWidget *viewport = w.field->viewport();
        for (int x = 0; x < viewport->width(); x += 7) {
            const qsizetype offset = w.field->offsetAt(QPoint(x, w.pointOf(300000).y()));
            QVERIFY2(offset % 2 == 0, "an offset inside a surrogate pair");
        }
        w.field->grab(); // paints without splitting a pair
    }

    void rightToLeftAndCombiningTextStayClickable()
    {
        Window w;
        // The e is at offset 9 with its two marks at 10 and 11, and the length is 14. A click may
        // give 9 or 12 but not 10 or 11.
        const QString text = QStringLiteral("abc \u05E9\u05DC\u05D5\u05DD e\u0301\u0302 x");
        w.field->controller()->setText(text);
        const int y = w.pointOf(0).y();
        for (int x = 0; x < 300; x += 3) {
            const qsizetype offset = w.field->offsetAt(QPoint(x, y));
            QVERIFY(offset >= 0 && offset <= text.size());
            // The index is clamped because a click beyond the text may return 14, where there is
            // no character to read.
            QVERIFY2(text.at(std::min<qsizetype>(offset, text.size() - 1)).category() !=
                             QChar::Mark_NonSpacing ||
                         offset == text.size(),
                     "the caret sits before a combining mark");
        }
        // Keys walk the whole line without getting stuck.
        w.field->setSelection(0, 0);
        // The bound on key presses makes a stuck caret fail the comparison below instead of
        // looping forever. Fewer than 14 presses may do, since a letter and its marks can be one
        // step.
        for (int i = 0; i < text.size() && w.field->caretPosition() < text.size(); ++i)
            QTest::keyClick(w.field, Qt::Key_Right);
        QCOMPARE(w.field->caretPosition(), text.size());
    }

    void middleButtonPastesThePrimarySelection()
    {
        if (!QApplication::clipboard()->supportsSelection())
            QSKIP("No primary selection on this platform");
        Window w;
        w.field->controller()->setText(QStringLiteral("ab"));
        // The CRLF has to arrive unchanged: pasting at offset 1 splits ab around all three
        // characters.
        QApplication::clipboard()->setText(QStringLiteral("X\r\n"), QClipboard::Selection);
        QTest::mouseClick(w.field->viewport(), Qt::MiddleButton, {}, w.pointOf(1));
        QCOMPARE(w.field->controller()->text(), QStringLiteral("aX\r\nb"));
    }
};

QTEST_MAIN(TestEditorView)
#include "tst_editor_view.moc"
