/*
 * Checks how the save dialog, the load dialog and their pair of buttons behave against a
 * SavedInputs object and a fake page with one text field. Tests that need entries write them with
 * saveDirectly first, then act through key presses, clicks or direct calls and look at the page,
 * the dialog and the store. Saving, reading and removing return futures, which is what the QTRY
 * macros wait for while they keep the event loop running. A function ending in _data supplies the
 * rows for the test of the same name, and its column names and types must match the QFETCH lines
 * there.
 */
#include "app/fields/ToolFields.h"
#include "app/saved_inputs/FileContentStore.h"
#include "app/saved_inputs/MemoryContentStore.h"
#include "app/saved_inputs/SavedInputs.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/LinesLabel.h"
#include "ui/kit/components/MessageBar.h"
#include "ui/saved_inputs_view/DialogButton.h"
#include "ui/saved_inputs_view/LoadInputDialog.h"
#include "ui/saved_inputs_view/SaveInputDialog.h"
#include "ui/saved_inputs_view/SavedInputList.h"
#include "ui/saved_inputs_view/SavedInputListModel.h"
#include "ui/saved_inputs_view/SavedInputsButtons.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace dexaro;

namespace {

// A page with one savable field, as the shell lends it to the dialogs.
struct FakePage
{
    // Declared first because the editor is created as its child, and so destroyed last. The window
    // deletes the editor; fields is gone before both.
    QWidget window;
    QPlainTextEdit *input = new QPlainTextEdit(&window);
    ToolFields fields;

    // The key "input" is the one the tests use in their field maps, so text saved under it is what
    // a load puts back into this editor.
    FakePage() { fields.claim(&window, {{"input", SavableField::of(input)}}); }
};

// Stores an entry without going through a dialog. save() returns a future, so the event loop runs
// until it has finished; a test that went on earlier could look for an entry that is not listed
// yet.
void saveDirectly(SavedInputs &saved, Tool tool, const QString &name, const FieldMap &texts)
{
    QFuture<void> done = saved.save(tool, name, texts);
    QTRY_VERIFY(done.isFinished());
}

} // namespace

class TestSavedInputsDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests and switches QStandardPaths to test locations, so that paths
    // looked up through it do not point at the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Saving needs a savable field, loading needs a saved entry as well. With a field but no entry
    // the load button is disabled and its tooltip gives the reason.
    void buttonsFollowFieldsAndEntries()
    {
        SavedInputs saved;
        ToolFields empty;
        SavedInputsButtons none(Tool::uuid, &empty, &saved, false);
        QVERIFY(none.isHidden()); // no savable fields: no buttons

        FakePage page;
        SavedInputsButtons buttons(Tool::jsonFormatter, &page.fields, &saved, true);
        QVERIFY(!buttons.isHidden());
        QVERIFY(!buttons.loadButton()->isEnabled());
        QCOMPARE(buttons.loadButton()->toolTip(), QStringLiteral("Nothing saved yet"));
        QCOMPARE(buttons.saveButton()->toolTip(), QStringLiteral("Save input"));
        QVERIFY(buttons.saveButton()->isEnabled());

        // Saved while the buttons already exist and without refreshing them by hand, so they have
        // to follow the store on their own.
        saveDirectly(saved, Tool::jsonFormatter, "first", {{"input", "{}"}});
        QTRY_VERIFY(buttons.loadButton()->isEnabled());
        QCOMPARE(buttons.loadButton()->toolTip(), QStringLiteral("Load a saved input"));
    }

    // The store already holds "sample" when a row is tried. Names are compared without outer
    // spaces but with their letter case: "  sample  " is the existing name and offers Replace,
    // while "Sample" is new and offers Save. A blank name leaves Save disabled, without a note.
    void saveDialogRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hasInput");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("note");
        const QString replaceNote = "Replaces the saved input with this name.";
        QTest::newRow("new name") << "{\"a\":1}"
                                  << "fresh" << true << true << "Save"
                                  << "";
        QTest::newRow("existing name with spaces")
            << "{}"
            << "  sample  " << true << true << "Replace" << replaceNote;
        QTest::newRow("other letter case is new") << "{}"
                                                  << "Sample" << true << true << "Save"
                                                  << "";
        QTest::newRow("blank name") << "{}"
                                    << "   " << true << false << "Save"
                                    << "";
        // Spaces, tabs and line breaks alone count as no input. The dialog then has no name field,
        // so the empty name of this row is not typed anywhere.
        QTest::newRow("only white space input") << " \n\t\r\n "
                                                << "" << false << false << "Save"
                                                << "";
    }

    void saveDialogRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(bool, hasInput);
        QFETCH(bool, enabled);
        QFETCH(QString, button);
        QFETCH(QString, note);

        SavedInputs saved;
        saveDirectly(saved, Tool::jsonFormatter, "sample", {{"input", "[]"}});
        FakePage page;
        page.input->setPlainText(text);
        SaveInputDialog dialog(Tool::jsonFormatter, &page.fields, &saved);
        QCOMPARE(dialog.title(), QStringLiteral("Save input · JSON Formatter"));
        QCOMPARE(dialog.hasInput(), hasInput);
        // nameEdit() is null when there is nothing to save, so hasInput() has to be checked before
        // the field is used. The main button and the note can be asked for in both cases.
        QCOMPARE(dialog.nameEdit() != nullptr, hasInput);
        if (hasInput)
            QTest::keyClicks(dialog.nameEdit(), name);
        QCOMPARE(dialog.mainButton()->isEnabled(), enabled);
        QCOMPARE(dialog.mainButton()->text(), button);
        QCOMPARE(dialog.noteText(), note);
    }

    // Three different texts show which one reaches the store: "older" is in the entry to be
    // replaced, "old text" is in the page when the dialog is built, and "typed after opening"
    // comes too late. Reading the entry back must give "old text".
    void saveTakesSnapshotAndReplaces()
    {
        SavedInputs saved;
        FakePage page;
        page.input->setPlainText("old text");
        saveDirectly(saved, Tool::jsonFormatter, "draft", {{"input", "older"}});

        SaveInputDialog dialog(Tool::jsonFormatter, &page.fields, &saved, &page.window);
        page.window.show();
        dialog.show();
        page.input->setPlainText("typed after opening"); // not part of the snapshot
        QTest::keyClicks(dialog.nameEdit(), " draft ");
        // Attached before Return is pressed so that the signal cannot be missed. Its argument is
        // the trimmed name: "draft" for the typed " draft ".
        QSignalSpy savedSpy(&dialog, &SaveInputDialog::saved);
        QTest::keyClick(dialog.nameEdit(), Qt::Key_Return);
        QTRY_COMPARE(savedSpy.count(), 1);
        QCOMPARE(savedSpy.first().first().toString(), QStringLiteral("draft"));
        QVERIFY(!dialog.isVisible());

        const QList<SavedInput> entries = saved.forTool(Tool::jsonFormatter);
        // Still one entry, because saving under an existing name replaces the old content instead
        // of adding a second "draft".
        QCOMPARE(entries.size(), 1);
        QFuture<FieldMap> texts = saved.read(entries.first());
        QTRY_VERIFY(texts.isFinished());
        QCOMPARE(texts.result().value("input"), QStringLiteral("old text"));
    }

    // Calling save() while the main button is disabled changes nothing: the dialog stays open and
    // shows no error. The name goes to "ok" and back to empty, so the button has to be disabled
    // again by an edit and not just start out that way.
    void saveFailureStaysInDialog()
    {
        SavedInputs saved;
        FakePage page;
        page.input->setPlainText("x");
        SaveInputDialog dialog(Tool::jsonFormatter, &page.fields, &saved);
        dialog.show();
        // Bypass the disabled button: the store itself refuses a blank name.
        dialog.nameEdit()->setText("ok");
        dialog.nameEdit()->setText("");
        QVERIFY(!dialog.mainButton()->isEnabled());
        dialog.save(); // ignored while disabled
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.errorText(), QString());
    }

    // Matching trims the search, ignores case and accepts it anywhere in a name. submitted() then
    // picks the entry whose whole name equals the search, or else the sole match: "Sample" finds
    // three names and picks "sample", " alp " finds and picks "alpha", "json" finds two and picks
    // none. An empty string in the last column means that nothing is picked.
    void loadMatchingAndSubmit_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("matches");
        QTest::addColumn<QString>("submitted");
        QTest::newRow("case-insensitive contains") << QStringList{"JSON sample", "my Json", "other"} << "json"
                                                   << QStringList{"JSON sample", "my Json"} << "";
        QTest::newRow("single exact match wins")
            << QStringList{"sample", "Sample two", "big sample"} << "Sample"
            << QStringList{"sample", "Sample two", "big sample"} << "sample";
        QTest::newRow("only one match at all")
            << QStringList{"alpha", "beta"} << " alp " << QStringList{"alpha"} << "alpha";
        QTest::newRow("empty search lists all")
            << QStringList{"a", "b"} << "  " << QStringList{"b", "a"} << "";
        QTest::newRow("nothing") << QStringList{"a"} << "zzz" << QStringList{} << "";
    }

    void loadMatchingAndSubmit()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, search);
        QFETCH(QStringList, matches);
        QFETCH(QString, submitted);
        SavedInputs saved;
        for (const QString &name : names)
            saveDirectly(saved, Tool::sql, name, {{"input", name}});
        QStringList found;
        for (const SavedInput &entry : LoadInputDialog::matching(saved.forTool(Tool::sql), search))
            found << entry.name;
        // A search of spaces counts as empty and must list everything in the store's own order:
        // "a" saved before "b" gives "b", "a". For other searches just the set of names is
        // compared, so those rows say nothing about order.
        if (search.trimmed().isEmpty())
            QCOMPARE(found, QStringList(names.crbegin(), names.crend())); // newest first
        else
            QCOMPARE(QSet<QString>(found.cbegin(), found.cend()),
                     QSet<QString>(matches.cbegin(), matches.cend()));
        const std::optional<SavedInput> chosen = LoadInputDialog::submitted(saved.forTool(Tool::sql), search);
        // No choice becomes an empty string here, the same value the rows use for it.
        QCOMPARE(chosen ? chosen->name : QString(), submitted);
    }

    void loadRestoresAndDeleteEmptiesList()
    {
        SavedInputs saved;
        FakePage page;
        // The page has no field called "ignored". Its text is stored with the entry, but a load
        // has nowhere to put it and must still restore "input".
        saveDirectly(saved, Tool::jsonFormatter, "only", {{"input", "restored text"}, {"ignored", "x"}});
        page.input->setPlainText("current");

        LoadInputDialog dialog(Tool::jsonFormatter, &page.fields, &saved);
        dialog.show();
        QCOMPARE(dialog.shownEntries().size(), 1);
        // 13 bytes for "restored text" and 1 for "x" make 14, so the size adds up the texts of
        // both fields without their names. The preview after it begins with the text of "ignored".
        QVERIFY(dialog.listModel()
                    ->index(0, 0)
                    .data(SavedInputListModel::subtitleRole)
                    .toString()
                    .contains(QStringLiteral(" · 14 bytes · x")));

        QTest::keyClicks(dialog.searchEdit(), "nope");
        // An unsuccessful search quotes what was typed. The message at the end of this test is a
        // different one, for a tool with no entries at all.
        QCOMPARE(dialog.emptyText(), QStringLiteral("No saved input is named like “nope”."));
        dialog.searchEdit()->clear();
        // Typed in capitals because Return must also accept a name that differs in case. The load
        // replaces "current" in the page and closes the dialog.
        QTest::keyClicks(dialog.searchEdit(), "ONLY");
        QTest::keyClick(dialog.searchEdit(), Qt::Key_Return);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(page.input->toPlainText(), QStringLiteral("restored text"));

        LoadInputDialog again(Tool::jsonFormatter, &page.fields, &saved);
        again.show();
        QCOMPARE(again.shownEntries().size(), 1);
        // The click below needs real coordinates, so the window has to be on screen and laid out
        // first. visualRect() answers in viewport coordinates, which is why the click is sent to
        // the viewport and not to the list.
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        SavedInputList *list = again.list();
        const QRect row = list->visualRect(again.listModel()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, SavedInputList::deleteBox(row).center());
        QTRY_COMPARE(again.shownEntries().size(), 0);
        QCOMPARE(again.emptyText(), QStringLiteral("Nothing saved for this tool yet."));
        QVERIFY(again.isVisible());
    }

    // The list without a mouse: Down leaves the search for the first entry,
    // Up and Down move, Enter loads, Delete deletes.
    void loadListKeyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("loaded");   // "" when nothing is loaded
        QTest::addColumn<QStringList>("left"); // names still listed
        using K = QList<int>;
        // The test saves a, b and c in this order, so the first Down lands on "c" and the third on
        // "a". Deleting after one Down therefore leaves "b" and "a".
        const QStringList all{"c", "b", "a"}; // newest first
        QTest::newRow("down, enter") << K{Qt::Key_Down, Qt::Key_Return} << "c" << all;
        QTest::newRow("down, down, enter") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << "b" << all;
        QTest::newRow("down, delete") << K{Qt::Key_Down, Qt::Key_Delete} << "" << QStringList{"b", "a"};
        QTest::newRow("down, down, down, space")
            << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space} << "a" << all;
    }
    void loadListKeyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, loaded);
        QFETCH(QStringList, left);
        SavedInputs saved;
        FakePage page;
        for (const QString &name : QStringList{"a", "b", "c"})
            saveDirectly(saved, Tool::sql, name, {{"input", "text " + QString(name)}});
        LoadInputDialog dialog(Tool::sql, &page.fields, &saved);
        // Checks the model's consistency whenever it signals a change, so it is attached before
        // the keys that may remove a row.
        QAbstractItemModelTester tester(dialog.listModel());
        dialog.show();
        // Without an active window no widget has the keyboard focus, and focusWidget() below would
        // return null.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.searchEdit()->setFocus();
        // The focus widget is asked for again before each key, because the first Down moves the
        // focus from the search field to the list.
        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        if (loaded.isEmpty()) {
            QVERIFY(dialog.isVisible());
        } else {
            QTRY_VERIFY(!dialog.isVisible());
            QCOMPARE(page.input->toPlainText(), "text " + loaded);
        }
        QStringList names;
        // Loading removes nothing, so after a load the closed dialog still lists all three names.
        for (const SavedInput &entry : dialog.shownEntries())
            names << entry.name;
        QCOMPARE(names, left);
    }

    // The save error keeps up to three lines: a long unbroken path wraps
    // inside itself and the reason at its end stays readable.
    void saveErrorWrapsUpToThreeLines()
    {
        LinesLabel label(3, &Palette::danger);
        // The path contains no space and is far too long for one line of 300 pixels, so breaking
        // between words is not enough and the label has to break inside the path.
        const QString path =
            "/home/someone/.local/share/Dexaro/saved_inputs/" + QString(40, 'x') + ".json.tmp";
        label.setText("Could not write " + path + ": Permission denied");
        label.resize(300, label.heightForWidth(300));
        const QStringList lines = label.linesAt(300);
        QCOMPARE(lines.size(), 3);
        // The height is that of the wrapped lines, which lets a layout that asks heightForWidth()
        // reserve room for all three.
        QCOMPARE(label.heightForWidth(300), 3 * label.fontMetrics().lineSpacing());
        for (const QString &line : lines)
            QVERIFY(label.fontMetrics().horizontalAdvance(line) <= 300);
        // Wide enough, the whole message shows, nothing cut.
        const QStringList wide = label.linesAt(2000);
        QCOMPARE(wide.size(), 1);
        QVERIFY(wide.first().endsWith("Permission denied"));
        // Too narrow for three lines: the third is cut with an ellipsis.
        const QStringList narrow = label.linesAt(120);
        QCOMPARE(narrow.size(), 3);
        QVERIFY(narrow.last().endsWith(QChar(0x2026)));
    }

    void missingContentShowsBannerAndKeepsDialog()
    {
        QTemporaryDir folder;
        // Held in a shared pointer so that the test can still reach the contents after handing the
        // store to SavedInputs.
        auto content = std::make_shared<MemoryContentStore>();
        SavedInputs saved(content);
        FakePage page;
        saveDirectly(saved, Tool::jsonFormatter, "gone", {{"input", "x"}});
        // Removes the content directly in the store. SavedInputs still lists the entry, but its
        // texts can no longer be read.
        QFuture<void> removed = content->remove(saved.forTool(Tool::jsonFormatter).first().id);
        QTRY_VERIFY(removed.isFinished());

        LoadInputDialog dialog(Tool::jsonFormatter, &page.fields, &saved);
        dialog.show();
        dialog.load(saved.forTool(Tool::jsonFormatter).first());
        // The error arrives only once the read has failed, so it is awaited. It names the entry,
        // which tells the user which one could not be loaded.
        QTRY_VERIFY(!dialog.errorText().isEmpty());
        QVERIFY(dialog.errorText().contains(QStringLiteral("gone")));
        QVERIFY(dialog.isVisible());
        // A failed load must not write to the page: the editor was empty before and stays so.
        QCOMPARE(page.input->toPlainText(), QString());
    }
};

// The test class is defined in a .cpp file, so the moc output for its Q_OBJECT has to be included
// below, after the class.
QTEST_MAIN(TestSavedInputsDialogs)
#include "tst_saved_inputs_dialogs.moc"
