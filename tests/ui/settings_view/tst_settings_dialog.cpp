/*
 * Exercises the settings dialog, its pages and its font stepper against AppSettings and
 * MenuSettings objects that the tests create themselves. Controls write straight into these
 * objects and also follow changes made to them elsewhere, so a test acts on one side and checks
 * the other. The settings are created before the widgets that take them and so outlive them.
 * Whether the system uses high contrast is answered by one replaceable probe, shared by the
 * dialogs and set again before each test.
 */
#include "app/menu/MenuSettings.h"
#include "app/settings/AppSettings.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/Segmented.h"
#include "ui/settings_view/GeneralPage.h"
#include "ui/settings_view/MenuItemsPage.h"
#include "ui/settings_view/SettingsDialog.h"
#include "ui/settings_view/SettingsPieces.h"

#include <QCheckBox>
#include <QTest>

using namespace dexaro;

class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. Without it the probe installed by
    // highContrastLocksTransparency would stay in place for the tests after it, and they would
    // find the transparency box locked.
    void init()
    {
        SettingsDialog::highContrastProbe() = [] { return false; };
    }

    // Sizes run from 10 to 24 with 13 as the default: smaller is off at 10, larger at 24 and reset
    // at 13. A fraction is rounded for display, so 16.6 reads "17 pt", and reset is on because it
    // is not the default.
    void fontStepperLimits_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<bool>("larger");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("text");
        QTest::newRow("smallest") << 10.0 << false << true << true << "10 pt";
        QTest::newRow("default") << 13.0 << true << true << false << "13 pt";
        QTest::newRow("largest") << 24.0 << true << false << true << "24 pt";
        QTest::newRow("fraction rounds") << 16.6 << true << true << true << "17 pt";
    }

    void fontStepperLimits()
    {
        QFETCH(double, size);
        QFETCH(bool, smaller);
        QFETCH(bool, larger);
        QFETCH(bool, reset);
        QFETCH(QString, text);
        AppSettings settings({.fontSize = size, .splits = {}});
        FontSizeStepper stepper(settings);
        QCOMPARE(stepper.smaller()->isEnabled(), smaller);
        QCOMPARE(stepper.larger()->isEnabled(), larger);
        QCOMPARE(stepper.reset()->isEnabled(), reset);
        QCOMPARE(stepper.sizeText(), text);
    }

    // One step is one point: larger goes from 13 to 14, two zoom-outs lead to 12, and reset
    // returns to 13. The zoom-outs bypass the stepper, so its text is right only if it listens to
    // the settings.
    void stepperWritesThroughAndFollowsSettings()
    {
        AppSettings settings;
        FontSizeStepper stepper(settings);
        stepper.larger()->click();
        QCOMPARE(settings.fontSize(), 14.0);
        settings.zoomOut(); // a keyboard zoom elsewhere shows at once
        settings.zoomOut();
        QCOMPARE(stepper.sizeText(), QStringLiteral("12 pt"));
        stepper.reset()->click();
        QCOMPARE(settings.fontSize(), 13.0);
        QVERIFY(!stepper.reset()->isEnabled());
    }

    // The split is stored after the dialog has been built, so the button has to follow the
    // settings to become enabled. Its own click clears the stored splits, which disables it again.
    void resetAllFollowsStoredSplits()
    {
        AppSettings settings;
        MenuSettings menu;
        SettingsDialog dialog(menu, settings);
        KitButton *resetAll = dialog.generalPage()->resetSplits();
        QVERIFY(!resetAll->isEnabled());
        settings.setSplit("jsonFormatter", 0.3);
        QVERIFY(resetAll->isEnabled());
        resetAll->click();
        QVERIFY(!settings.hasSplits());
        QVERIFY(!resetAll->isEnabled());
    }

    void highContrastLocksTransparency()
    {
        AppSettings settings;
        MenuSettings menu;
        // Replaced before the dialog is built, so that the dialog finds high contrast on from the
        // start.
        SettingsDialog::highContrastProbe() = [] { return true; };
        SettingsDialog dialog(menu, settings);
        GeneralPage *page = dialog.generalPage();
        // Under high contrast the box shows what is in effect and not what is stored: it is ticked
        // and locked while reduceTransparency() stays false, so the user's own choice is not lost.
        QVERIFY(page->transparency()->isChecked());
        QVERIFY(!page->transparency()->isEnabled());
        QCOMPARE(page->transparencyRow()->description(),
                 QStringLiteral("On while the system uses high contrast."));
        QVERIFY(!settings.reduceTransparency()); // the stored choice is untouched
    }

    void themeAndSwitchesWriteThrough()
    {
        AppSettings settings;
        MenuSettings menu;
        SettingsDialog dialog(menu, settings);
        GeneralPage *page = dialog.generalPage();
        // The signal is emitted directly with index 2, the dark theme, so this checks the handler
        // and not the mouse handling of the control.
        emit page->theme()->activated(2);
        QCOMPARE(settings.themeMode(), ThemeMode::dark);
        // Line numbers start switched on and reduced transparency switched off, so one click on
        // each must give the opposite value.
        page->lineNumbers()->click();
        QVERIFY(!settings.lineNumbers());
        page->transparency()->click();
        QVERIFY(settings.reduceTransparency());
        QCOMPARE(page->transparencyRow()->description(),
                 QStringLiteral(
                     "Solid panels instead of frosted glass. Easier to read, and faster on some machines."));
    }

    // The layout changes somewhere between 500 and 600 pixels of width: 720 and 600 are wide, 500
    // is narrow. The change must keep the chosen page, and pageChoice() has to point at the same
    // one, index 1 for the menu items.
    void narrowLayoutKeepsPage()
    {
        AppSettings settings;
        MenuSettings menu;
        SettingsDialog dialog(menu, settings);
        dialog.resize(720, 580);
        dialog.show();
        QVERIFY(dialog.isWideLayout());
        dialog.showPage(SettingsPage::menuItems);
        dialog.resize(500, 580);
        QTRY_VERIFY(!dialog.isWideLayout());
        QCOMPARE(dialog.page(), SettingsPage::menuItems);
        QCOMPARE(dialog.pageChoice()->currentIndex(), 1);
        dialog.resize(600, 580);
        QTRY_VERIFY(dialog.isWideLayout());
    }

    // A ticked box means the tool is in the menu, so the first click hides it and enables reset.
    // Ticking it again disables reset, because the button depends on the current state and not on
    // whether anything was ever changed.
    void menuItemsHideAndReset()
    {
        MenuSettings menu;
        MenuItemsPage page(menu);
        QVERIFY(!page.resetButton()->isEnabled());
        CategoryList *data = page.listFor(ToolCategory::data);
        QCheckBox *first = data->rows().first()->checkBox();
        first->click();
        QVERIFY(menu.isHidden(Tool::jsonViewer));
        QVERIFY(page.resetButton()->isEnabled());
        QCOMPARE(data->rows().size(), 12); // still listed, unticked
        // The row is fetched again instead of using the earlier pointer, so the check reads what
        // the list holds now.
        QVERIFY(!data->rows().first()->checkBox()->isChecked());
        data->rows().first()->checkBox()->click();
        QVERIFY(!page.resetButton()->isEnabled());
    }

    // The menu without a mouse: Alt+Up and Alt+Down on a tool's check box
    // move it within its section and keep the focus on it; at a section's
    // edge nothing moves.
    void menuItemsMoveByKeyboard_data()
    {
        // The unchanged order is base64, url, jwt, charInspector, htmlEntities, gzip. Down on
        // index 0 swaps base64 with url, Up on index 2 swaps jwt with url, and the outward moves
        // at index 0 and index 5 change nothing.
        QTest::addColumn<int>("start"); // index in the encoding section
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("down") << 0 << int(Qt::Key_Down)
                              << QStringList{"url", "base64", "jwt", "charInspector", "htmlEntities", "gzip"};
        QTest::newRow("up") << 2 << int(Qt::Key_Up)
                            << QStringList{"base64", "jwt", "url", "charInspector", "htmlEntities", "gzip"};
        QTest::newRow("up at the top")
            << 0 << int(Qt::Key_Up)
            << QStringList{"base64", "url", "jwt", "charInspector", "htmlEntities", "gzip"};
        QTest::newRow("down at the bottom")
            << 5 << int(Qt::Key_Down)
            << QStringList{"base64", "url", "jwt", "charInspector", "htmlEntities", "gzip"};
    }
    void menuItemsMoveByKeyboard()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(QStringList, order);
        MenuSettings menu;
        MenuItemsPage page(menu);
        page.resize(600, 800);
        page.show();
        // setFocus() gives a widget the keyboard focus only in an active window, so the window has
        // to be active first.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        CategoryList *encoding = page.listFor(ToolCategory::encoding);
        QCheckBox *box = encoding->rows().at(start)->checkBox();
        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key(key), Qt::AltModifier);
        QStringList names;
        // Read from the settings and not from the rows, so the move has to be written through and
        // not merely drawn.
        for (Tool tool : menu.toolsIn(ToolCategory::encoding))
            names << tools::name(tool);
        QCOMPARE(names, order);
        // The focus stays on the box that was moved, so pressing the same keys again moves the
        // same tool further.
        QVERIFY(box->hasFocus());
        // The other sections did not move.
        QCOMPARE(menu.toolsIn(ToolCategory::data).first(), Tool::jsonViewer);
    }

    // The page entries of the side column take the focus; Enter, Space and
    // the arrows choose pages.
    void pageEntriesByKeyboard_data()
    {
        // entry is the object name by which the item is found in the dialog. page is the number
        // expected afterwards, 0 for general and 1 for the menu items.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("page");
        QTest::newRow("enter on menu items") << "pageItemMenuItems" << int(Qt::Key_Return) << 1;
        QTest::newRow("space on menu items") << "pageItemMenuItems" << int(Qt::Key_Space) << 1;
        QTest::newRow("down from general") << "pageItemGeneral" << int(Qt::Key_Down) << 1;
        QTest::newRow("up from menu items") << "pageItemMenuItems" << int(Qt::Key_Up) << 0;
    }
    void pageEntriesByKeyboard()
    {
        QFETCH(QString, entry);
        QFETCH(int, key);
        QFETCH(int, page);
        MenuSettings menu;
        AppSettings settings;
        SettingsDialog dialog(menu, settings);
        dialog.resize(720, 580);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QWidget *item = dialog.findChild<QWidget *>(entry);
        QVERIFY(item);
        QVERIFY(item->focusPolicy() & Qt::TabFocus);
        // Makes the menu items page current first, so that the row with Up really has to go from
        // page 1 to page 0.
        if (entry == "pageItemMenuItems")
            dialog.showPage(SettingsPage::menuItems);
        item->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(item->hasFocus());
        QTest::keyClick(item, Qt::Key(key));
        QCOMPARE(int(dialog.page()), page);
    }

    void menuItemsMoveWithinSectionAndReset()
    {
        MenuSettings menu;
        MenuItemsPage page(menu);
        page.resize(600, 2000);
        page.show();
        CategoryList *encoding = page.listFor(ToolCategory::encoding);
        QTRY_VERIFY(encoding->rows().last()->geometry().bottom() > 0);
        ToolRow *first = encoding->rows().first();
        QCOMPARE(first->tool(), Tool::base64);
        // The drag is driven through the list's own calls, in global coordinates and without mouse
        // events. It starts at the middle of the row's handle and ends 30 pixels below the
        // section, where the row must stop at the last place instead of passing into another
        // section.
        const QPoint start = first->handle()->mapToGlobal(first->handle()->rect().center());
        const QPoint end = encoding->mapToGlobal(QPoint(40, encoding->height() + 30));
        encoding->beginDrag(first, start);
        encoding->dragTo(end);
        encoding->endDrag();
        // base64 goes from first to last and each of the other five moves up by one place.
        QCOMPARE(menu.toolsIn(ToolCategory::encoding),
                 QList<Tool>({Tool::url, Tool::jwt, Tool::charInspector, Tool::htmlEntities, Tool::gzip,
                              Tool::base64}));
        QCOMPARE(menu.toolsIn(ToolCategory::data).first(), Tool::jsonViewer);
        QCOMPARE(encoding->rows().last(), first); // the row itself moved
        page.resetButton()->click();
        // Reset restores the order as well, after which the whole menu counts as default again.
        QCOMPARE(menu.toolsIn(ToolCategory::encoding).first(), Tool::base64);
        QVERIFY(menu.isDefault());
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "tst_settings_dialog.moc"
