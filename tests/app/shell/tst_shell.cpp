#include "app/fields/ToolFields.h"
#include "app/main/DexaroApp.h"
#include "app/menu/MenuSettings.h"
#include "app/pages/ShellHooks.h"
#include "app/pages/ToolPage.h"
#include "app/saved_inputs/SavedInputs.h"
#include "app/settings/AppSettings.h"
#include "app/shell/NarrowBar.h"
#include "app/shell/Shell.h"
#include "app/shell/Sidebar.h"
#include "app/shell/SidebarEntry.h"
#include "app/shell/SidebarRail.h"
#include "app/shell/ToolHeader.h"
#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"

#include <QApplication>

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace dexaro;

namespace {

// A page with one savable text field, standing in for the formatter's page.
class TextPage : public QWidget, public SavableInputs
{
public:
    explicit TextPage(QWidget *parent)
        : QWidget(parent)
        , edit(new QPlainTextEdit(this))
    {
        edit->setObjectName("testInput");
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(edit);
    }
    QMap<QString, SavableField> savableFields() override { return {{"input", SavableField::of(edit)}}; }
    QPlainTextEdit *edit;
};

const ToolPageRegistration formatterPage(Tool::jsonFormatter,
                                         [](QWidget *parent) { return new TextPage(parent); });
const ToolPageRegistration sqlPage(Tool::sql, [](QWidget *parent) { return new TextPage(parent); });

QStringList shownTools(const Sidebar *sidebar)
{
    QStringList names;
    for (const SidebarEntry *entry : sidebar->findChildren<SidebarEntry *>()) {
        if (entry->objectName().startsWith("sidebarEntry_"))
            names << entry->objectName().mid(13);
    }
    return names;
}

TextPage *textPageIn(QWidget *container)
{
    return container->findChild<TextPage *>();
}

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void sidebarFilter_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("tools");
        QTest::newRow("json with spaces around")
            << "  JSON  " << QStringList{"jsonViewer", "jsonFormatter", "jsonValidator", "jsonDiff",
                                         "jsonEscape", "jsonToXlsx",    "jsonYaml",      "jwt"};
        QTest::newRow("search word") << "crontab" << QStringList{"cron"};
        QTest::newRow("description match") << "blake2b" << QStringList{"hash"};
        QTest::newRow("no match") << "zzz" << QStringList{};
    }
    void sidebarFilter()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, tools);
        MenuSettings menu;
        Sidebar sidebar(menu, Sidebar::Variant::wide);
        QTest::keyClicks(sidebar.searchField(), query);
        QCOMPARE(shownTools(&sidebar), tools);
        QCOMPARE(sidebar.emptyText(),
                 tools.isEmpty() ? QString("No tools match “%1”").arg(query) : QString());
        // Hidden tools never match.
        menu.setHidden(Tool::jsonViewer, true);
        QVERIFY(!shownTools(&sidebar).contains("jsonViewer"));
    }

    void everythingHidden()
    {
        MenuSettings menu;
        for (Tool tool : tools::all())
            menu.setHidden(tool, true);
        AppSettings settings;
        Shell shell(settings, menu, nullptr, {});
        shell.resize(1000, 700);
        QCOMPARE(shell.sidebar()->emptyText(), "All tools are hidden");
        QVERIFY(shell.rail()->findChildren<RailItem *>().isEmpty());
        QCOMPARE(shell.selected(), Tool::jsonViewer);
        QCOMPARE(shell.header()->tool(), Tool::jsonViewer);
    }

    void firstPageSkipsAHiddenViewer()
    {
        MenuSettings menu(std::nullopt, {Tool::jsonViewer});
        menu.move(ToolCategory::data, 3, 0);
        AppSettings settings;
        Shell shell(settings, menu, nullptr, {});
        QCOMPARE(shell.selected(), Tool::jsonDiff);
        QCOMPARE(shell.visited(), QList<Tool>{Tool::jsonDiff});
    }

    void layoutSwitchesAt760_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("narrow");
        QTest::newRow("759") << 759 << true;
        QTest::newRow("760") << 760 << false;
    }
    void layoutSwitchesAt760()
    {
        QFETCH(int, width);
        QFETCH(bool, narrow);
        MenuSettings menu;
        AppSettings settings;
        Shell shell(settings, menu, nullptr, {});
        shell.resize(width == 759 ? 1200 : 500, 600);
        shell.show();
        shell.resize(width, 600);
        QTRY_COMPARE(shell.isNarrow(), narrow);
        QCOMPARE(shell.narrowSidebar()->isVisible(), narrow);
        QCOMPARE(shell.sidebar()->isVisible(), !narrow);
    }

    void narrowOpenAndBack()
    {
        MenuSettings menu;
        AppSettings settings;
        Shell shell(settings, menu, nullptr, {});
        shell.resize(600, 700);
        shell.show();
        QTRY_VERIFY(shell.isNarrow());
        QCOMPARE(shell.narrowBar()->title(), "Dexaro");
        shell.narrowSidebar()->entry(Tool::sql)->click();
        QCOMPARE(shell.narrowTool(), Tool::sql);
        QCOMPARE(shell.narrowBar()->title(), "SQL Format");
        QVERIFY(textPageIn(shell.narrowPage()));
        QTest::keyClicks(textPageIn(shell.narrowPage())->edit, "select 1");
        QTest::mouseClick(shell.narrowBar()->findChild<QWidget *>("narrowBack"), Qt::LeftButton);
        QCOMPARE(shell.narrowTool(), std::nullopt);
        QCOMPARE(shell.narrowBar()->title(), "Dexaro");
        QTRY_VERIFY(shell.narrowSidebar()->isVisible());
        // The wide selection did not follow the narrow layout.
        shell.resize(1200, 700);
        QTRY_VERIFY(!shell.isNarrow());
        QCOMPARE(shell.selected(), Tool::jsonViewer);
        // Opening again starts from a fresh page.
        shell.resize(600, 700);
        QTRY_VERIFY(shell.isNarrow());
        shell.openNarrow(Tool::sql);
        QCOMPARE(textPageIn(shell.narrowPage())->edit->toPlainText(), QString());
    }

    // Leaving a narrow page must not strip the wide page of the same tool of
    // its fields (the header's Save and Load would vanish).
    void wideFieldsSurviveTheNarrowPage()
    {
        MenuSettings menu;
        AppSettings settings;
        Shell shell(settings, menu, nullptr, {}, Tool::sql);
        shell.resize(1200, 700);
        shell.show();
        ToolFields *fields = shell.fieldsFor(Tool::sql);
        TextPage *widePage = textPageIn(shell.pageFor(Tool::sql));
        QCOMPARE(fields->owner(), widePage);

        shell.resize(600, 700);
        QTRY_VERIFY(shell.isNarrow());
        shell.openNarrow(Tool::sql);
        QCOMPARE(fields->owner(), textPageIn(shell.narrowPage()));
        shell.back();
        QCOMPARE(fields->owner(), widePage);
        QVERIFY(!fields->isEmpty());

        // Widening with the narrow page still open hands the fields to the page in view.
        shell.openNarrow(Tool::sql);
        shell.resize(1200, 700);
        QTRY_VERIFY(!shell.isNarrow());
        QCOMPARE(fields->owner(), widePage);
        QCOMPARE(fields->snapshot().value("input"), widePage->edit->toPlainText());
    }

    // The sidebar without a mouse: Enter on an entry opens it; in the search,
    // Enter opens the first match and Down moves to it; Up and Down step
    // through the entries.
    void sidebarKeyboard_data()
    {
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("focusedEntry"); // "" = the search field
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("opened");  // tool opened, "" for none
        QTest::addColumn<QString>("focused"); // entry focused afterwards, "" when not checked
        using K = QList<int>;
        QTest::newRow("enter on an entry") << false << ""
                                           << "sql" << K{Qt::Key_Return} << "sql"
                                           << "";
        QTest::newRow("keypad enter on an entry") << false << ""
                                                  << "hash" << K{Qt::Key_Enter} << "hash"
                                                  << "";
        QTest::newRow("enter in the search") << false << "sha"
                                             << "" << K{Qt::Key_Return} << "hash"
                                             << "";
        QTest::newRow("down in the search") << false << "json"
                                            << "" << K{Qt::Key_Down} << ""
                                            << "jsonViewer";
        QTest::newRow("down, down, enter")
            << false << "json"
            << "" << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << "jsonFormatter"
            << "jsonFormatter";
        QTest::newRow("up from the first entry") << false << ""
                                                 << "jsonViewer" << K{Qt::Key_Up} << ""
                                                 << "";
        QTest::newRow("narrow: enter in the search") << true << "url"
                                                     << "" << K{Qt::Key_Return} << "url"
                                                     << "";
        QTest::newRow("narrow: enter on an entry") << true << ""
                                                   << "sql" << K{Qt::Key_Return} << "sql"
                                                   << "";
        QTest::newRow("no match: enter does nothing") << false << "zzz"
                                                      << "" << K{Qt::Key_Return} << ""
                                                      << "";
    }
    void sidebarKeyboard()
    {
        QFETCH(bool, narrow);
        QFETCH(QString, query);
        QFETCH(QString, focusedEntry);
        QFETCH(QList<int>, keys);
        QFETCH(QString, opened);
        QFETCH(QString, focused);
        AppSettings settings;
        MenuSettings menu;
        DexaroApp window(&settings, &menu, nullptr);
        window.resize(narrow ? 600 : 1100, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Shell *shell = window.shell();
        QTRY_COMPARE(shell->isNarrow(), narrow);
        Sidebar *sidebar = narrow ? shell->narrowSidebar() : shell->sidebar();
        QTest::keyClicks(sidebar->searchField(), query);
        QWidget *start = sidebar->searchField();
        if (!focusedEntry.isEmpty())
            start = sidebar->entry(*tools::byName(focusedEntry));
        start->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(start->hasFocus());
        const Tool before = shell->selected();
        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

        if (opened.isEmpty()) {
            QCOMPARE(shell->selected(), before);
            QCOMPARE(shell->narrowTool(), std::nullopt);
        } else if (narrow) {
            QCOMPARE(shell->narrowTool(), tools::byName(opened));
        } else {
            QCOMPARE(shell->selected(), *tools::byName(opened));
        }
        if (!focused.isEmpty())
            QCOMPARE(QApplication::focusWidget(), sidebar->entry(*tools::byName(focused)));
        if (focusedEntry == "jsonViewer" && keys == QList<int>{Qt::Key_Up})
            QCOMPARE(QApplication::focusWidget(), sidebar->searchField());
    }

    // The list's scroll area is no tab stop of its own, in the sidebar and the rail.
    void scrollAreasTakeNoFocus()
    {
        MenuSettings menu;
        AppSettings settings;
        Shell shell(settings, menu, nullptr, {});
        for (QWidget *column :
             {static_cast<QWidget *>(shell.sidebar()), static_cast<QWidget *>(shell.rail())}) {
            const auto areas = column->findChildren<QScrollArea *>();
            QVERIFY(!areas.isEmpty());
            for (QScrollArea *area : areas)
                QCOMPARE(area->focusPolicy(), Qt::NoFocus);
        }
    }

    // Escape and Alt+Left leave a narrow page, as the back button does; in
    // the wide layout they change nothing.
    void narrowBackKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<bool>("goesBack");
        QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true << true;
        QTest::newRow("alt+left") << int(Qt::Key_Left) << int(Qt::AltModifier) << true << true;
        QTest::newRow("left alone") << int(Qt::Key_Left) << int(Qt::NoModifier) << true << false;
        QTest::newRow("ctrl+escape") << int(Qt::Key_Escape) << int(Qt::ControlModifier) << true << false;
        QTest::newRow("wide escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false << false;
    }
    void narrowBackKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, narrow);
        QFETCH(bool, goesBack);
        AppSettings settings;
        MenuSettings menu;
        DexaroApp window(&settings, &menu, nullptr);
        window.resize(narrow ? 600 : 1100, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Shell *shell = window.shell();
        QTRY_COMPARE(shell->isNarrow(), narrow);
        shell->openNarrow(Tool::sql);
        // The page has the keyboard: its editor passes the key on when it has no use for it.
        TextPage *page = textPageIn(shell->narrowPage());
        if (narrow)
            QTRY_VERIFY(page->edit->hasFocus());
        else
            page->edit->setFocus();
        QTest::keyClick(page->edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(shell->narrowTool().has_value(), !goesBack);
        if (goesBack)
            QTRY_COMPARE(QApplication::focusWidget(), shell->narrowSidebar()->entry(Tool::sql));
    }

    // Collapsed at the default size, the rail cannot show all 24 tools: it
    // scrolls with a visible bar, every tool has an item that takes the
    // focus, and collapsing keeps the selected tool in view.
    void railShowsEveryTool()
    {
        AppSettings settings;
        MenuSettings menu;
        DexaroApp window(&settings, &menu, nullptr);
        window.resize(1280, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settings.setSidebarCollapsed(true);
        SidebarRail *rail = window.shell()->rail();
        QTRY_VERIFY(rail->isVisible());
        for (Tool tool : tools::all()) {
            RailItem *item = rail->item(tool);
            QVERIFY2(item, qPrintable(tools::name(tool)));
            QVERIFY(item->focusPolicy() & Qt::TabFocus);
        }
        QTRY_VERIFY(rail->overflows());
        QVERIFY(rail->scrollArea()->verticalScrollBar()->isVisible());
        const auto inView = [rail](Tool tool) {
            RailItem *item = rail->item(tool);
            const QRect shown(item->mapTo(rail->scrollArea()->viewport(), QPoint(0, 0)), item->size());
            return rail->scrollArea()->viewport()->rect().contains(shown);
        };
        QTRY_VERIFY(inView(Tool::jsonViewer));
        // At the top of the list, a mark says more tools follow below.
        QTRY_VERIFY(rail->moreBelowMark()->isVisible());
        // A tool far down, selected and then collapsed into, is scrolled to.
        settings.setSidebarCollapsed(false);
        window.shell()->select(Tool::qr);
        settings.setSidebarCollapsed(true);
        QTRY_VERIFY(inView(Tool::qr));
    }

    // Keyboard focus shows as a ring in the ring colour on the sidebar's
    // controls, the selected entry and the settings gear included, in both themes.
    void focusRingsShow_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("dark");
        for (bool dark : {false, true}) {
            const QString theme = dark ? " dark" : " light";
            for (const char *control : {"selected entry", "entry", "settings gear", "rail item"})
                QTest::newRow(qPrintable(control + theme)) << QString(control) << dark;
        }
    }
    void focusRingsShow()
    {
        QFETCH(QString, control);
        QFETCH(bool, dark);
        AppSettings settings;
        settings.setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
        settings.setSidebarCollapsed(control == "rail item");
        MenuSettings menu;
        DexaroApp window(&settings, &menu, nullptr);
        QTRY_COMPARE(Palette::current(), dark ? Palette::dark() : Palette::light());
        window.resize(1100, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Shell *shell = window.shell();
        QWidget *target = nullptr;
        if (control == "selected entry")
            target = shell->sidebar()->entry(Tool::jsonViewer);
        else if (control == "entry")
            target = shell->sidebar()->entry(Tool::sql);
        else if (control == "settings gear")
            target = shell->sidebar()->findChild<QWidget *>("sidebarSettings");
        else
            target = shell->rail()->item(Tool::jsonViewer);
        QVERIFY(target);
        const auto ringPixels = [target] {
            const QImage image = target->grab().toImage();
            const QColor ring = focusring::color();
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (qAbs(c.red() - ring.red()) < 24 && qAbs(c.green() - ring.green()) < 24 &&
                        qAbs(c.blue() - ring.blue()) < 24)
                        ++count;
                }
            }
            return count;
        };
        const int before = ringPixels();
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        // A ring around the box: at least its perimeter's worth of pixels.
        QVERIFY2(ringPixels() - before >= target->width() + target->height(),
                 qPrintable(QString("%1 -> %2").arg(before).arg(ringPixels())));
    }

    void visitedPageKeepsItsState()
    {
        MenuSettings menu;
        AppSettings settings;
        Shell shell(settings, menu, nullptr, {});
        shell.resize(1200, 700);
        shell.show();
        shell.sidebar()->entry(Tool::jsonFormatter)->click();
        TextPage *formatter = textPageIn(shell.pageFor(Tool::jsonFormatter));
        QVERIFY(formatter);
        QTest::keyClicks(formatter->edit, "{\"kept\": true}");
        QTRY_COMPARE(shell.fieldsFor(Tool::jsonFormatter)->snapshot(),
                     FieldMap({{"input", "{\"kept\": true}"}}));

        shell.select(Tool::sql);
        QVERIFY(!formatter->isVisible());
        QCOMPARE(shell.header()->tool(), Tool::sql);
        shell.select(Tool::jsonFormatter);
        QCOMPARE(textPageIn(shell.pageFor(Tool::jsonFormatter)), formatter);
        QVERIFY(formatter->isVisible());
        QCOMPARE(formatter->edit->toPlainText(), "{\"kept\": true}");
        QCOMPARE(shell.visited(), QList<Tool>({Tool::jsonViewer, Tool::jsonFormatter, Tool::sql}));

        shell.fieldsFor(Tool::jsonFormatter)->restore({{"input", "[]"}, {"unknown", "x"}});
        QCOMPARE(formatter->edit->toPlainText(), "[]");
        // A tool without a page has an empty page area and no fields.
        QVERIFY(shell.fieldsFor(Tool::jsonViewer)->isEmpty());
        QCOMPARE(shell.pageFor(Tool::jsonViewer)->findChildren<QWidget *>().size(), 0);
    }

    void fieldsAreReleasedWithTheirPage()
    {
        ToolFields fields;
        QSignalSpy spy(&fields, &ToolFields::changed);
        auto *page = new TextPage(nullptr);
        ToolFields::link(page, &fields);
        QCOMPARE(fields.keys(), QStringList{"input"});
        QTRY_COMPARE(spy.count(), 1);
        delete page;
        QVERIFY(fields.isEmpty());
        fields.dispose();
        QTest::qWait(0);
        QCOMPARE(spy.count(), 1);
    }

    void windowShortcuts()
    {
        AppSettings settings;
        MenuSettings menu;
        DexaroApp window(&settings, &menu, nullptr);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *target = window.shell()->sidebar()->searchField();
        target->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(target, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(settings.fontSize(), 16.0);
        QTest::keyClick(target, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(target, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(settings.fontSize(), 18.0);
        QTest::keyClick(target, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(settings.fontSize(), 13.0);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(target, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(settings.fontSize(), 10.0);
        // Alt held, or Shift with a key that takes none: not a shortcut.
        QTest::keyClick(target, Qt::Key_Equal, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(target, Qt::Key_0, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(settings.fontSize(), 10.0);

        QTest::keyClick(target, Qt::Key_Backslash, Qt::ControlModifier);
        QVERIFY(settings.sidebarCollapsed());
        QTRY_VERIFY(window.shell()->rail()->isVisible());
        QTest::keyClick(window.shell()->rail(), Qt::Key_Backslash, Qt::ControlModifier);
        QVERIFY(!settings.sidebarCollapsed());
    }

    void settingsOpenOnce()
    {
        int built = 0;
        setSettingsDialogFactory([&built](MenuSettings &, AppSettings &, QWidget *parent) {
            ++built;
            auto *dialog = new QDialog(parent);
            dialog->setObjectName("settingsDialog");
            return dialog;
        });
        AppSettings settings;
        MenuSettings menu;
        DexaroApp window(&settings, &menu, nullptr);
        window.show();
        QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
        QVERIFY(window.isSettingsOpen());
        QTest::keyClick(window.settingsDialog(), Qt::Key_Comma, Qt::ControlModifier);
        window.openSettings();
        QCOMPARE(built, 1);
        QCOMPARE(window.findChildren<QDialog *>("settingsDialog").size(), 1);
        window.settingsDialog()->reject();
        QTRY_VERIFY(!window.isSettingsOpen());
        window.openSettings();
        QCOMPARE(built, 2);
        window.settingsDialog()->reject();
        setSettingsDialogFactory({});
        QTRY_VERIFY(!window.isSettingsOpen());
        window.openSettings();
        QVERIFY(!window.isSettingsOpen());
    }

    void headerActionsComeFromTheFactory()
    {
        QList<bool> compactFlags;
        setHeaderActionsFactory(
            [&](Tool tool, ToolFields *fields, SavedInputs *saved, bool compact, QWidget *parent) {
                compactFlags << compact;
                auto *actions = new QWidget(parent);
                actions->setObjectName("actions_" + tools::name(tool));
                actions->setProperty("hasFields", fields != nullptr && saved != nullptr);
                return actions;
            });
        MenuSettings menu;
        AppSettings settings;
        Shell shell(settings, menu, nullptr, {});
        shell.resize(1200, 700);
        shell.show();
        shell.select(Tool::sql);
        QWidget *actions = shell.header()->actions();
        QVERIFY(actions);
        QCOMPARE(actions->objectName(), "actions_sql");
        QVERIFY(actions->property("hasFields").toBool());
        QVERIFY(!shell.header()->isCompact());
        shell.resize(800, 700);
        QTRY_VERIFY(shell.header()->isCompact());
        QCOMPARE(compactFlags.last(), true);
        setHeaderActionsFactory({});
    }

    void themeFollowsTheSetting()
    {
        AppSettings settings;
        settings.setThemeMode(ThemeMode::light);
        MenuSettings menu;
        DexaroApp window(&settings, &menu, nullptr);
        QCOMPARE(QApplication::palette().color(QPalette::Window), Palette::light().window);
        settings.setThemeMode(ThemeMode::dark);
        QVERIFY(ThemeNotifier::instance().isDark());
        // The switch animates; it must arrive at the target palette.
        QTRY_COMPARE(Palette::current(), Palette::dark());
        QCOMPARE(QApplication::palette().color(QPalette::Window), Palette::dark().window);
        settings.zoomIn();
        QVERIFY(ThemeNotifier::instance().isDark());
        settings.setThemeMode(ThemeMode::light);
        QTRY_COMPARE(Palette::current(), Palette::light());
    }

    void searchFromTheRailExpandsAndFocuses()
    {
        AppSettings::Values collapsed;
        collapsed.sidebarCollapsed = true;
        AppSettings settings(collapsed);
        MenuSettings menu;
        DexaroApp window(&settings, &menu, nullptr);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(window.shell()->rail()->isVisible());
        QTest::keyClicks(window.shell()->sidebar()->searchField(), "hash");
        QTest::mouseClick(window.shell()->rail()->findChild<QWidget *>("railSearch"), Qt::LeftButton);
        QVERIFY(!settings.sidebarCollapsed());
        QTRY_VERIFY(window.shell()->sidebar()->searchField()->hasFocus());
        // The query survived collapsing.
        QCOMPARE(window.shell()->sidebar()->searchField()->text(), "hash");
        QCOMPARE(window.shell()->query(), "hash");
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
