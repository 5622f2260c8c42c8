/*
 * Exercises the find bar of a CodeField through its shortcuts, edits and option buttons: stepping,
 * search options, replacing, going to a line and background search, plus the keys that move focus
 * out of the editor. Window supplies the field and reads back the bar's count label, the text and
 * the selection. A search finishes after the typing that caused it, so tests wait for the count or
 * for isSearching() to clear before they rely on the matches. Stepping through matches already
 * found is checked at once.
 */
#include "ui/kit/Kit.h"
#include "ui/kit/editor/HighlightController.h"
#include "ui/kit/editor/find/EditorFindBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace dexaro;

namespace {

// A field with a button after it, so focus has somewhere to go.
struct Window
{
    QWidget window;
    // Created without a parent; adding it to the layout below hands it to window, which then
    // deletes it.
    CodeField *field;
    QPushButton *after;

    explicit Window(const QString &text)
        : field(new CodeField)
        , after(new QPushButton(QStringLiteral("after")))
    {
        // The field goes in before the button, and that order is the one Tab follows out of the
        // editor.
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field, 1);
        layout->addWidget(after);
        window.resize(700, 400);
        field->controller()->setText(text);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        // Searches start from the caret, so putting it at 0 makes the first match the current one,
        // as in "1 of 3".
        field->setSelection(0, 0);
    }

    EditorFindBar *bar() const { return EditorFindBar::of(field); }
    QString text() const { return field->controller()->text(); }
    // The label is found by its object name, as the option buttons are further down. Renaming one
    // in the bar makes findChild return null and breaks these tests.
    QString count() const { return bar()->findChild<QLabel *>(QStringLiteral("findCount"))->text(); }
    QString selected() const { return field->selectedText(); }
};

} // namespace

class TestFindBar : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests and sends QStandardPaths to test locations, so files stored
    // through it stay apart from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void ctrlFFindsAndEnterSteps()
    {
        // The three matches start at offsets 0, 8 and 18, which the selection checks below follow.
        Window w(QStringLiteral("one two one\nthree one"));
        QVERIFY(w.bar());
        QVERIFY(w.bar()->isHidden());
        QTest::keyClick(w.field, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(w.bar()->isVisible());
        QVERIFY(w.bar()->findEdit()->hasFocus());
        QTest::keyClicks(w.bar()->findEdit(), QStringLiteral("one"));
        QTRY_COMPARE(w.count(), QStringLiteral("1 of 3"));
        QCOMPARE(w.field->selectionStart(), 0);
        QCOMPARE(w.field->highlights()->ranges().size(), 3);

        QTest::keyClick(w.bar()->findEdit(), Qt::Key_Return);
        QCOMPARE(w.count(), QStringLiteral("2 of 3"));
        QCOMPARE(w.field->selectionStart(), 8);
        QTest::keyClick(w.bar()->findEdit(), Qt::Key_Return);
        QTest::keyClick(w.bar()->findEdit(), Qt::Key_Return); // wraps around
        QCOMPARE(w.count(), QStringLiteral("1 of 3"));
        // Stepping back from the first match wraps to the last, at 18.
        QTest::keyClick(w.bar()->findEdit(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(w.count(), QStringLiteral("3 of 3"));
        QCOMPARE(w.field->selectionStart(), 18);
        // The field's text never saw the Enter presses.
        QCOMPARE(w.text(), QStringLiteral("one two one\nthree one"));

        QTest::keyClick(w.bar()->findEdit(), Qt::Key_Escape);
        QVERIFY(w.bar()->isHidden());
        QVERIFY(w.field->hasFocus());
        QVERIFY(w.field->highlights()->ranges().isEmpty());
        QCOMPARE(w.selected(), QStringLiteral("one")); // the match stays selected

        // Escape in the text closes the bar as well.
        QTest::keyClick(w.field, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(w.bar()->isVisible());
        w.field->setFocus();
        QTest::keyClick(w.field, Qt::Key_Escape);
        QVERIFY(w.bar()->isHidden());

        // F3 in the field finds the next match with the last pattern.
        QTest::keyClick(w.field, Qt::Key_F3);
        // The last match, at 18, was still selected when the bar closed, so F3 wraps forward to 0
        // and Shift+F3 wraps back to 18.
        QCOMPARE(w.field->selectionStart(), 0);
        QTest::keyClick(w.field, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(w.field->selectionStart(), 18);
    }

    void options_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QString>("count");
        // The text is "Cat cat CAT concat". Ignoring case finds 4, matching case leaves the second
        // word and the end of concat, and whole words drop only concat.
        QTest::newRow("plain") << "cat" << false << false << false << "4 matches";
        QTest::newRow("match case") << "cat" << true << false << false << "2 matches";
        QTest::newRow("whole word") << "cat" << false << true << false << "3 matches";
        // Without matchCase the pattern ignores case too, so [a-z] also accepts the A of CAT; \b
        // keeps concat out.
        QTest::newRow("regex") << "\\bc[a-z]t\\b" << false << false << true << "3 matches";
        QTest::newRow("no result") << "dog" << false << false << false << "No results";
        // The unclosed group must show as a message of its own, not as a search that found
        // nothing.
        QTest::newRow("bad regex") << "(cat" << false << false << true << "Invalid pattern";
    }

    void options()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(bool, regex);
        QFETCH(QString, count);
        Window w(QStringLiteral("Cat cat CAT concat"));
        EditorFindBar *bar = w.bar();
        bar->open(EditorFindBar::Mode::find);
        bar->findChild<QToolButton *>(QStringLiteral("matchCase"))->setChecked(matchCase);
        bar->findChild<QToolButton *>(QStringLiteral("wholeWord"))->setChecked(wholeWord);
        bar->findChild<QToolButton *>(QStringLiteral("regex"))->setChecked(regex);
        w.field->setSelection(18, 18); // after every match: none is selected
        bar->findEdit()->setText(pattern);
        QTRY_VERIFY(!bar->isSearching());
        // The search may have selected a match, which would turn the label into "1 of 4". An empty
        // selection at the end brings back the plain total.
        w.field->setSelection(18, 18);
        QCOMPARE(w.count(), count);
    }

    void replaceOneAndAll()
    {
        Window w(QStringLiteral("a1 b22 c333\r\nd4"));
        QTest::keyClick(w.field, Qt::Key_H, Qt::ControlModifier);
        EditorFindBar *bar = w.bar();
        QVERIFY(bar->replaceEdit()->isVisible());
        // Switched on before typing, so that (\d+) is read as a pattern with a group and not as
        // literal text.
        bar->findChild<QToolButton *>(QStringLiteral("regex"))->setChecked(true);
        QTest::keyClicks(bar->findEdit(), QStringLiteral("(\\d+)"));
        QTRY_COMPARE(w.count(), QStringLiteral("1 of 4"));
        QTest::keyClicks(bar->replaceEdit(), QStringLiteral("<$1>"));
        // Enter in the replace edit changes only the current match, with $1 standing for the
        // digits the group caught.
        QTest::keyClick(bar->replaceEdit(), Qt::Key_Return);
        QCOMPARE(w.text(), QStringLiteral("a<1> b22 c333\r\nd4"));
        // The 1 inside <1> still matches, so the total stays 4, and the search moves on to 22
        // instead of finding the replaced text again.
        QTRY_COMPARE(w.count(), QStringLiteral("2 of 4"));

        bar->findChild<QToolButton *>(QStringLiteral("replaceAll"))->click();
        // Replace all covers every current match, including the 1 replaced before, which is why it
        // ends up in double brackets.
        QCOMPARE(w.text(), QStringLiteral("a<<1>> b<22> c<333>\r\nd<4>"));
        // Replace all is one undo step, and the line break kept its CR.
        w.field->setFocus();
        QTest::keyClick(w.field, Qt::Key_Z, Qt::ControlModifier);
        // One undo takes back all four replacements but not the single one made earlier.
        QCOMPARE(w.text(), QStringLiteral("a<1> b22 c333\r\nd4"));
    }

    void readOnlyFieldOffersNoReplace()
    {
        Window w(QStringLiteral("abc abc"));
        w.field->setReadOnly(true);
        QTest::keyClick(w.field, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(w.bar()->isVisible());
        QVERIFY(!w.bar()->replaceEdit()->isVisible());
        QTest::keyClicks(w.bar()->findEdit(), QStringLiteral("abc"));
        QTRY_COMPARE(w.count(), QStringLiteral("1 of 2"));
        // Called directly because the replace row is hidden: the bar itself has to refuse, not
        // just hide its controls.
        w.bar()->replaceAll();
        QCOMPARE(w.text(), QStringLiteral("abc abc"));
    }

    void goToLine_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<qsizetype>("caret");
        // Rows must carry exactly the column's type, hence the casts. Both \r\n and a lone \r end
        // a line here, so the lines start at 0, 5 and 9, and 2:3 gives 5 + 2 = 7.
        QTest::newRow("line") << "3" << qsizetype(9);
        QTest::newRow("line and column") << "2:3" << qsizetype(7);
        QTest::newRow("past the end") << "99" << qsizetype(13);
    }

    void goToLine()
    {
        QFETCH(QString, entry);
        QFETCH(qsizetype, caret);
        Window w(QStringLiteral("abc\r\nxyz\rlast"));
        QTest::keyClick(w.field, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(w.bar()->lineEdit()->hasFocus());
        QTest::keyClicks(w.bar()->lineEdit(), entry);
        QTest::keyClick(w.bar()->lineEdit(), Qt::Key_Return);
        QVERIFY(w.bar()->isHidden());
        QVERIFY(w.field->hasFocus());
        // A number past the end goes to the last line, index 2. Only the line is checked, so the
        // place within it is left open.
        if (entry != u"99")
            QCOMPARE(w.field->caretPosition(), caret);
        else
            QCOMPARE(w.field->document()->lineAt(w.field->caretPosition()), 2);
    }

    void largeTextIsSearchedOnAWorker()
    {
        QString text(300000, u'x');
        // Three characters replace three, so the length stays 300000 and the matches sit at
        // exactly 1000 and 290000.
        text.replace(1000, 3, QStringLiteral("abc"));
        text.replace(290000, 3, QStringLiteral("abc"));
        Window w(text);
        w.bar()->open(EditorFindBar::Mode::find);
        QTest::keyClicks(w.bar()->findEdit(), QStringLiteral("abc"));
        // Checked without waiting: for a text this long the typing has to return before the result
        // is in.
        QVERIFY(w.bar()->isSearching());
        QTRY_COMPARE(w.count(), QStringLiteral("1 of 2"));
        QCOMPARE(w.field->selectionStart(), 1000);
        // An edit searches again after the pause.
        w.field->setSelection(0, 0);
        // Inserting at 0 adds a third match and shifts the old ones by 3, to 1003 and 290003, so
        // the earlier results can't simply be kept.
        w.field->insertText(QStringLiteral("abc"));
        QTRY_COMPARE(w.bar()->matches().size(), 3);
    }

    void ctrlTabLeavesTheEditor_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("Tab inserts") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false;
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << true;
        // Qt reports Shift+Tab as Key_Backtab, so this row sends that key instead of Key_Tab.
        QTest::newRow("Ctrl+Shift+Tab")
            << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    }

    void ctrlTabLeavesTheEditor()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, leaves);
        Window w(QStringLiteral("ab"));
        w.field->setSelection(1, 1);
        QTest::keyClick(w.field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Focus and text are checked together: a key that leaves must not insert a tab as well,
        // and one that inserts must not move focus.
        QCOMPARE(w.field->hasFocus(), !leaves);
        QCOMPARE(w.text(), leaves ? QStringLiteral("ab") : QStringLiteral("a\tb"));
    }

    void escapeThenTabLeaves()
    {
        Window w(QStringLiteral("ab"));
        // With the bar closed, Escape makes the next Tab move focus to the button. Without it, Tab
        // would insert a character, as the first row of ctrlTabLeavesTheEditor shows.
        QTest::keyClick(w.field, Qt::Key_Escape);
        QTest::keyClick(w.field, Qt::Key_Tab);
        QVERIFY(!w.field->hasFocus());
        QVERIFY(w.after->hasFocus());
        QCOMPARE(w.text(), QStringLiteral("ab"));
    }
};

QTEST_MAIN(TestFindBar)
#include "tst_find_bar.moc"
