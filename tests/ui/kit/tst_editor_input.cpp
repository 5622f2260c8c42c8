/*
 * Sends keys, clipboard commands, input method events, a context menu request and accessibility
 * calls to a code field, then checks the text, caret, selection and focus that result. A test
 * usually loads a text with the caret at a chosen offset, acts on the field and reads the text
 * back from its controller. Offsets count UTF-16 units, so a CRLF or a surrogate pair takes two.
 * Texts are compared exactly, because the field must not normalise breaks or unusual characters.
 */
#include "app/settings/AppSettings.h"
#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/TextDocument.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

using namespace dexaro;

namespace {

// A shown window with a field between two line edits, under its own settings.
struct Window
{
    QWidget window;
    AppSettings settings;
    // The two line edits give focus somewhere to go on either side of the field. All three widgets
    // belong to the window once the layout has taken them.
    QLineEdit *before = new QLineEdit;
    CodeField *field = new CodeField;
    QLineEdit *after = new QLineEdit;

    Window()
    {
        AppSettings::setScope(&window, &settings);
        auto *column = new QVBoxLayout(&window);
        // The order matters beyond looks: the focus chain follows it, so moving forward from the
        // field reaches `after` and moving back reaches `before`.
        column->addWidget(before);
        column->addWidget(field);
        column->addWidget(after);
        window.resize(400, 500);
        window.show();
        // Keyboard focus needs an active window, so activation is asked for before the field takes
        // focus.
        QApplication::setActiveWindow(&window);
        field->setFocus();
    }

    QString text() const { return field->controller()->text(); }
    void load(const QString &text, qsizetype caret)
    {
        field->controller()->setText(text);
        // The caret comes second, because its offset refers to the text just loaded.
        field->setSelection(caret, caret);
    }
};

// Builds a string unit by unit, with no decoding that could replace a lone surrogate or stop at a
// NUL.
QString units(std::initializer_list<char16_t> list)
{
    QString text;
    for (const char16_t unit : list)
        text.append(QChar(unit));
    return text;
}

} // namespace

// Tests build a fresh Window, but the clipboard is shared by the whole process, so a test that
// reads it must first put it in a known state.
class TestEditorInput : public QObject
{
    Q_OBJECT

private slots:
    // Every way of changing the text keeps the units it did not touch.
    void editsKeepEveryUnit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("CR") << QStringLiteral("a\rb\r");
        QTest::newRow("CRLF") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("mixed") << QStringLiteral("a\r\nb\nc\rd");
        // Ends in a break, so the last line is empty; typing there must not swallow or double that
        // break.
        QTest::newRow("trailing break") << QStringLiteral("line1\nline2\n");
        QTest::newRow("NUL") << units({u'a', 0, u'b', 0});
        // A high and a low surrogate, each without its partner: invalid as UTF-16, but still to be
        // kept as they are.
        QTest::newRow("lone surrogates") << units({u'a', 0xD800, u'b', 0xDC00});
        // U+2028 and U+2029 are line and paragraph separators that text widgets may turn into
        // breaks; here they must come back unchanged.
        QTest::newRow("BOM and separators") << units({0xFEFF, u'a', 0x2028, u'b', 0x2029});
    }

    void editsKeepEveryUnit()
    {
        QFETCH(QString, text);
        Window w;
        // Typing then deleting at the end and in the middle.
        w.load(text, text.size());
        QTest::keyClicks(w.field, "xy");
        QCOMPARE(w.text(), text + QStringLiteral("xy"));
        // Two presses must remove just "y" and "x", even when a break or a NUL stands right before
        // them.
        QTest::keyClick(w.field, Qt::Key_Backspace);
        QTest::keyClick(w.field, Qt::Key_Backspace);
        QCOMPARE(w.text(), text);
        // Offset 1 falls beside the awkward units: between "a" and the CRLF in the mixed row, or
        // right after the BOM in the last one.
        w.field->setSelection(1, 1);
        QTest::keyClick(w.field, Qt::Key_Z);
        QCOMPARE(w.text(), text.left(1) + u'z' + text.mid(1));
        QTest::keyClick(w.field, Qt::Key_Backspace);
        QCOMPARE(w.text(), text);

        // Pasting the text into an empty field, and copying it back out.
        w.load(QString(), 0);
        QApplication::clipboard()->setText(text);
        QTest::keySequence(w.field, QKeySequence::Paste);
        QCOMPARE(w.text(), text);
        QTest::keySequence(w.field, QKeySequence::SelectAll);
        // The clipboard still holds the same text from the paste, so without clearing it the check
        // below would pass even if nothing were copied.
        QApplication::clipboard()->clear();
        QTest::keySequence(w.field, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), text);

        // Enter at the end adds exactly one break of the text's own kind.
        w.field->setSelection(text.size(), text.size());
        QTest::keyClick(w.field, Qt::Key_Return);
        // The expected break is the one the document itself reports; which kind that is gets
        // checked in the next test.
        QCOMPARE(w.text(), text + w.field->document()->newline());
    }

    void enterInsertsTheTextsLineEnding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("inserted");
        // With no break to copy, LF is the default.
        QTest::newRow("empty") << QString() << QStringLiteral("\n");
        QTest::newRow("LF") << QStringLiteral("a\nb") << QStringLiteral("\n");
        QTest::newRow("CRLF") << QStringLiteral("a\r\nb") << QStringLiteral("\r\n");
        // Two CRLF against one LF. The first break is a CRLF as well, so this row does not tell a
        // majority rule from a first-break rule.
        QTest::newRow("mostly CRLF") << QStringLiteral("a\r\nb\r\nc\nd") << QStringLiteral("\r\n");
    }

    void enterInsertsTheTextsLineEnding()
    {
        QFETCH(QString, text);
        QFETCH(QString, inserted);
        Window w;
        w.load(text, text.size());
        QTest::keyClick(w.field, Qt::Key_Return);
        QCOMPARE(w.text(), text + inserted);
        // The caret must pass the whole break: for "a\r\nb" it goes from 4 to 6, not between CR
        // and LF.
        QCOMPARE(w.field->caretPosition(), text.size() + inserted.size());
    }

    void undoAndRedo()
    {
        Window w;
        QTest::keyClicks(w.field, "one two");
        QTest::keyClick(w.field, Qt::Key_Z, Qt::ControlModifier);
        // How much typing one undo step takes back is left open. The text only has to get shorter
        // and remain a beginning of what was typed.
        QVERIFY(w.text().size() < 7);
        QVERIFY(QStringLiteral("one two").startsWith(w.text()));
        // Checking canUndo() as well ends the loop when the history runs out, so a failure shows
        // in the comparison below instead of as a hang.
        while (!w.text().isEmpty() && w.field->document()->canUndo())
            QTest::keyClick(w.field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.text(), QString());
        // Redo has two shortcuts: Ctrl+Shift+Z is tried once, then Ctrl+Y does the rest.
        QTest::keyClick(w.field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!w.text().isEmpty());
        while (w.field->document()->canRedo())
            QTest::keyClick(w.field, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w.text(), QStringLiteral("one two"));
        QCOMPARE(w.field->caretPosition(), 7);
    }

    void selectionByKeys()
    {
        Window w;
        w.load(QStringLiteral("  alpha beta\r\ngamma"), 0);
        QTest::keyClick(w.field, Qt::Key_Home); // smart home: past the indentation
        QCOMPARE(w.field->caretPosition(), 2);
        QTest::keyClick(w.field, Qt::Key_Home);
        QCOMPARE(w.field->caretPosition(), 0);
        // From 0, Home goes back to 2, so the selection starts at the "a" of "alpha". The word
        // step then stops at the word's end, 7, not at the start of "beta".
        QTest::keyClick(w.field, Qt::Key_Home);
        QTest::keyClick(w.field, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.field->selectedText(), QStringLiteral("alpha"));
        QTest::keyClick(w.field, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(w.field->selectedText(), QStringLiteral("alpha beta"));
        QTest::keyClick(w.field, Qt::Key_Right, Qt::ShiftModifier); // CRLF is one step
        QCOMPARE(w.field->selectedText(), QStringLiteral("alpha beta\r\n"));
        // The caret is at 14, on the last line. With no line below, Down goes to the end of the
        // text, 19.
        QTest::keyClick(w.field, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(w.field->selectedText(), QStringLiteral("alpha beta\r\ngamma"));
        QTest::keyClick(w.field, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.field->selectedText(), QStringLiteral("alpha beta\r\n"));
        // Without Shift, Left drops the selection and puts the caret at its start, 2, rather than
        // one step left of where the caret was.
        QTest::keyClick(w.field, Qt::Key_Left);
        QCOMPARE(w.field->caretPosition(), 2);
        QCOMPARE(w.field->controller()->selection(), (TextSelection{2, 2}));
        QTest::keyClick(w.field, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.field->selectionEnd(), w.text().size());
        QTest::keyClick(w.field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w.field->selectedText(), w.text());
    }

    void arrowsStepOverWholeCharacters()
    {
        Window w;
        const QString text =
            QStringLiteral("e\u0301") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("x");
        w.load(text, 0);
        // "e" and its combining accent are two units but one character, so the caret goes from 0
        // to 2; the emoji's surrogate pair then takes it to 4.
        QTest::keyClick(w.field, Qt::Key_Right);
        QCOMPARE(w.field->caretPosition(), 2);
        QTest::keyClick(w.field, Qt::Key_Right);
        QCOMPARE(w.field->caretPosition(), 4);
        QTest::keyClick(w.field, Qt::Key_Backspace); // the whole surrogate pair
        QCOMPARE(w.text(), QStringLiteral("e\u0301x"));
    }

    void inputMethodPreeditAndCommit()
    {
        Window w;
        w.load(QStringLiteral("ab"), 1);
        // The attribute puts the input method's cursor after the second letter of "ni"; its length
        // of 1 makes that cursor visible.
        QInputMethodEvent preedit(QStringLiteral("ni"), {{QInputMethodEvent::Cursor, 2, 1, {}}});
        QApplication::sendEvent(w.field, &preedit);
        QVERIFY(w.field->isComposing());
        QCOMPARE(w.text(), QStringLiteral("ab")); // the pre-edit is not text yet
        // Input methods are told about the committed text only, so the text is still "ab" and the
        // position still 1 while composing.
        QCOMPARE(w.field->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab"));
        QCOMPARE(w.field->inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);

        QInputMethodEvent commit;
        // The commit replaces the pre-edit at offset 1 with one character, leaving the caret at 2.
        commit.setCommitString(QStringLiteral("\u4F60"));
        QApplication::sendEvent(w.field, &commit);
        QVERIFY(!w.field->isComposing());
        QCOMPARE(w.text(), QStringLiteral("a\u4F60b"));
        QCOMPARE(w.field->caretPosition(), 2);
    }

    void tabInsertsButFocusCanLeave()
    {
        Window w;
        // Focus arrives only once the window system has activated the window, so the test waits
        // for both before pressing Tab.
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QTRY_VERIFY(w.field->hasFocus());
        QTest::keyClick(w.field, Qt::Key_Tab);
        QCOMPARE(w.text(), QStringLiteral("\t"));
        QVERIFY(w.field->hasFocus());

        // Tab alone is text in this field, so Ctrl+Tab is one way out with the keyboard.
        QTest::keyClick(w.field, Qt::Key_Tab, Qt::ControlModifier);
        QTRY_VERIFY(w.after->hasFocus());
        w.field->setFocus();
        // Qt reports Shift+Tab as its own key, Backtab, so that is what the test sends.
        QTest::keyClick(w.field, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(w.before->hasFocus());

        w.field->setFocus();
        // Escape is the second way out: the Tab after it moves focus instead of inserting, so the
        // text still holds just the first tab.
        QTest::keyClick(w.field, Qt::Key_Escape);
        QTest::keyClick(w.field, Qt::Key_Tab);
        QTRY_VERIFY(w.after->hasFocus());
        QCOMPARE(w.text(), QStringLiteral("\t"));
    }

    void findKeysAreSignalled()
    {
        Window w;
        QList<bool> finds;
        QList<bool> nexts;
        int goTos = 0;
        // The flag tells Ctrl+H, find with replace, from Ctrl+F, and in the next signal Shift+F3,
        // backwards, from F3. The lists record the order as well as the values.
        connect(w.field, &CodeField::findRequested, this, [&](bool replace) { finds << replace; });
        connect(w.field, &CodeField::findNextRequested, this, [&](bool back) { nexts << back; });
        connect(w.field, &CodeField::goToLineRequested, this, [&] { ++goTos; });
        QTest::keyClick(w.field, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClick(w.field, Qt::Key_H, Qt::ControlModifier);
        QTest::keyClick(w.field, Qt::Key_F3);
        QTest::keyClick(w.field, Qt::Key_F3, Qt::ShiftModifier);
        QTest::keyClick(w.field, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(finds, (QList<bool>{false, true}));
        QCOMPARE(nexts, (QList<bool>{false, true}));
        QCOMPARE(goTos, 1);
        // The shortcuts must not leave characters behind in the text.
        QCOMPARE(w.text(), QString());
    }

    void readOnlyRefusesEdits()
    {
        Window w;
        // The caret sits inside "keep", so both Backspace and Delete would have something to
        // remove.
        w.load(QStringLiteral("keep\r\n"), 2);
        w.field->setReadOnly(true);
        QTest::keyClicks(w.field, "xy");
        QTest::keyClick(w.field, Qt::Key_Backspace);
        QTest::keyClick(w.field, Qt::Key_Delete);
        QTest::keyClick(w.field, Qt::Key_Return);
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        QTest::keySequence(w.field, QKeySequence::Paste);
        // A commit does not come as a key press, so read-only has to be enforced on this path too.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("ime"));
        QApplication::sendEvent(w.field, &commit);
        QCOMPARE(w.text(), QStringLiteral("keep\r\n"));

        // Selecting and copying still work.
        QTest::keyClick(w.field, Qt::Key_Home);
        // End stops before the CRLF, so the copy is "keep" alone. The clipboard held "pasted"
        // until now, which shows that the copy really happened.
        QTest::keyClick(w.field, Qt::Key_End, Qt::ShiftModifier);
        QTest::keySequence(w.field, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("keep"));
        QTest::keySequence(w.field, QKeySequence::Cut);
        QCOMPARE(w.text(), QStringLiteral("keep\r\n"));
    }

    void contextMenuOffersTheEditActions()
    {
        Window w;
        w.load(QStringLiteral("abc"), 0);
        w.field->setSelection(0, 2);
        const QPoint at(5, 5);
        // Sent to the viewport, where mouse events on a scrolling widget arrive, with the same
        // point given in local and global coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, w.field->viewport()->mapToGlobal(at));
        QApplication::sendEvent(w.field->viewport(), &event);
        // The menu must be a child of the field and open without blocking; otherwise sendEvent()
        // would not return while it is up.
        QMenu *menu = w.field->findChild<QMenu *>();
        QVERIFY(menu);
        QStringList labels;
        QAction *remove = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            labels << action->text();
            if (action->text() == QStringLiteral("Delete"))
                remove = action;
        }
        // Compared before `remove` is used: if "Delete" were missing, the test would end here and
        // not reach the null pointer.
        QCOMPARE(labels, (QStringList{"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"}));
        QVERIFY(remove->isEnabled());
        // Deletes the selected "ab", offsets 0 to 2.
        remove->trigger();
        QCOMPARE(w.text(), QStringLiteral("c"));
        menu->close();
    }

    void goToMovesTheCaret()
    {
        Window w;
        w.load(QStringLiteral("one\r\ntwo\nthree"), 0);
        // Line and column count from 1. The third line starts at offset 9, so column 2 is offset
        // 10.
        w.field->goTo(3, 2);
        QCOMPARE(w.field->caretPosition(), 10);
        w.field->goTo(2, 99); // clamped to the line's end
        QCOMPARE(w.field->caretPosition(), 8);
        // A line past the end means the last line, so the caret goes to its start, 9.
        w.field->goTo(99, 1);
        QCOMPARE(w.field->caretPosition(), 9);
    }

    void screenReadersReadTheLine()
    {
        Window w;
        w.load(QStringLiteral("first\r\nsecond line\nthird"), 9);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(w.field);
        QVERIFY(accessible);
        QAccessibleTextInterface *text = accessible->textInterface();
        QVERIFY(text);
        QCOMPARE(text->cursorPosition(), 9);
        QCOMPARE(text->characterCount(), w.text().size());
        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(9, QAccessible::LineBoundary, &start, &end),
                 QStringLiteral("second line\n"));
        QCOMPARE(start, 7);
        QCOMPARE(end, 19);
        // Offset 10 is inside "second"; the word comes back without the space after it.
        QCOMPARE(text->textAtOffset(10, QAccessible::WordBoundary, &start, &end), QStringLiteral("second"));
        QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
        QVERIFY(editable);
        // Assistive tools can edit too, and that edit has to reach the controller's text with the
        // breaks intact.
        editable->insertText(0, QStringLiteral(">"));
        QCOMPARE(w.text(), QStringLiteral(">first\r\nsecond line\nthird"));
    }
};

// The QApplication made here also provides the clipboard and the accessibility support that the
// tests use.
QTEST_MAIN(TestEditorInput)
#include "tst_editor_input.moc"
