/*
 * Checks how the order and visibility of menu tools are decoded, changed, announced and stored.
 * Stored lists go through decode() or load(), whose result builds a MenuSettings; its changes then
 * reach a PreferencesStore if one was passed in. The tests that use the disk share one path in a
 * temporary folder, which is emptied of its file before each test. To see what was really written,
 * they open a second store on the same path after the first is destroyed or has been waited for.
 */
#include "app/menu/MenuSettings.h"
#include "app/prefs/PreferencesStore.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace dexaro;

class TestMenuSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath("preferences.json"); }

    // Comparing names rather than enum values lets a failed QCOMPARE show which tools differ.
    static QStringList names(const QList<Tool> &list)
    {
        QStringList result;
        for (Tool tool : list)
            result << tools::name(tool);
        return result;
    }

    // A mixed start, so the slots of the sections interleave.
    static QList<Tool> mixedOrder() { return {Tool::sql, Tool::jsonDiff, Tool::hash, Tool::jsonViewer}; }

private slots:
    // The temporary folder lives as long as the test object, so without this a file from one test
    // would be read by the next.
    void init() { QFile::remove(path()); }

    void decodeCompletesTheOrder()
    {
        // Unknown names and repeats are dropped, so the order starts with sql and jsonViewer.
        // Tools that were not listed follow in the order of tools::all(), which keeps every tool
        // reachable even if the stored list is older than the tool.
        const auto loaded = MenuSettings::decode(QStringList({"sql", "noSuchTool", "sql", "jsonViewer"}),
                                                 QStringList({"hash", "nope"}));
        MenuSettings menu(loaded.order, loaded.hidden);
        QCOMPARE(menu.order().size(), toolCount);
        QCOMPARE(menu.order().mid(0, 2), QList<Tool>({Tool::sql, Tool::jsonViewer}));
        QList<Tool> rest = tools::all();
        rest.removeAll(Tool::sql);
        rest.removeAll(Tool::jsonViewer);
        QCOMPARE(menu.order().mid(2), rest);
        QCOMPARE(menu.hidden(), QList<Tool>({Tool::hash}));

        // Two absent keys must give the plain default, as on a first start.
        const auto nothing = MenuSettings::decode(std::nullopt, std::nullopt);
        QVERIFY(MenuSettings(nothing.order, nothing.hidden).isDefault());
    }

    void moveReordersOneSection_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("dataOrder");
        // The expected lists are derived from the section as the menu itself reports it, so the
        // rows need no change when the section gains a tool.
        const QStringList data = names(MenuSettings(mixedOrder()).toolsIn(ToolCategory::data));
        QStringList thirdFirst = data;
        thirdFirst.move(2, 0);
        QStringList firstLast = data;
        firstLast.move(0, data.size() - 1);
        QTest::newRow("third to the top") << 2 << 0 << thirdFirst;
        // A target beyond the section is cut to its last slot, so 0 to 99 gives the same list as
        // moving the first tool to the end.
        QTest::newRow("past the end clamps") << 0 << 99 << firstLast;
        QTest::newRow("same place") << 3 << 3 << data;
        QTest::newRow("negative from") << -1 << 0 << data;
        // The size is one past the last valid index. A bad source index, unlike a bad target,
        // makes the move do nothing.
        QTest::newRow("from past the end") << int(data.size()) << 0 << data;
    }
    void moveReordersOneSection()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, dataOrder);
        MenuSettings menu(mixedOrder());
        const QList<Tool> before = menu.order();
        const QStringList dataBefore = names(menu.toolsIn(ToolCategory::data));
        QSignalSpy spy(&menu, &MenuSettings::changed);
        menu.move(ToolCategory::data, from, to);
        QCOMPARE(names(menu.toolsIn(ToolCategory::data)), dataOrder);
        // A move that leaves the order as it was must stay silent, so the expected count follows
        // from the row: none for 3 to 3 or a bad source, one otherwise.
        QCOMPARE(spy.count(), dataOrder == dataBefore ? 0 : 1);
        // The sections share one flat list. Moving within the data section may only rearrange the
        // slots that held data tools, so a tool of another section must keep its exact index.
        for (int i = 0; i < toolCount; ++i) {
            if (tools::category(before.at(i)) != ToolCategory::data)
                QCOMPARE(menu.order().at(i), before.at(i));
        }
    }

    void hidingAndFirstVisible()
    {
        MenuSettings menu;
        QCOMPARE(menu.firstVisible(), Tool::jsonViewer);
        // The image tool at index 3 goes to the top of its section, so the check below can tell
        // menu order from default order.
        menu.move(ToolCategory::image, 3, 0);
        for (Tool tool : tools::all()) {
            if (tools::category(tool) != ToolCategory::image)
                menu.setHidden(tool, true);
        }
        // Sections in declaration order, each in menu order.
        QCOMPARE(menu.firstVisible(), Tool::qr);
        for (Tool tool : menu.toolsIn(ToolCategory::image))
            menu.setHidden(tool, true);
        QCOMPARE(menu.firstVisible(), std::nullopt);
        QSignalSpy spy(&menu, &MenuSettings::changed);
        // qr is hidden already, so setting it again must not emit changed().
        menu.setHidden(Tool::qr, true);
        QCOMPARE(spy.count(), 0);
        // A reset restores order and visibility together under one signal, and a second reset
        // finds nothing to do.
        menu.reset();
        QVERIFY(menu.isDefault());
        QCOMPARE(spy.count(), 1);
        menu.reset();
        QCOMPARE(spy.count(), 1);
    }

    void changesArePersistedAndObsoleteKeysCleared()
    {
        {
            // The store is declared before the menu that points to it, so the menu is destroyed
            // first. Leaving the block must put pending writes on disk, since the next store reads
            // the file without any other wait.
            PreferencesStore store(path());
            store.setStringList("menu.pinned", {"sql"});
            store.setStringList("menu.recent", {"hash"});
            store.setString("settings.theme", "dark");
            const auto loaded = MenuSettings::load(&store).result();
            QCOMPARE(loaded.prefs, &store);
            MenuSettings menu(loaded.order, loaded.hidden, loaded.prefs);
            QVERIFY(menu.isDefault());
            menu.move(ToolCategory::encoding, 0, 2);
            menu.setHidden(Tool::lorem, true);
            menu.setHidden(Tool::uuid, true);
        }
        PreferencesStore store(path());
        // Loading removes the two obsolete menu keys but must leave keys of other features, such
        // as the theme, alone.
        QCOMPARE(store.getStringList("menu.pinned"), std::nullopt);
        QCOMPARE(store.getStringList("menu.recent"), std::nullopt);
        QCOMPARE(store.getString("settings.theme"), QString("dark"));
        QCOMPARE(store.getStringList("menu.hidden"), QStringList({"lorem", "uuid"}));
        const auto loaded = MenuSettings::load(&store).result();
        MenuSettings menu(loaded.order, loaded.hidden);
        QCOMPARE(menu.toolsIn(ToolCategory::encoding).at(2), Tool::base64);
        QCOMPARE(menu.hidden(), QList<Tool>({Tool::lorem, Tool::uuid}));
    }

    void malformedListResetsOnlyItsKey_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("orderKept");
        QTest::addColumn<bool>("hiddenKept");
        QTest::newRow("order as text")
            << QByteArray(R"({"menu.order":"sql","menu.hidden":["uuid"]})") << false << true;
        // One element of the wrong type spoils the whole list; there is no attempt to keep the
        // usable ones.
        QTest::newRow("hidden holds numbers")
            << QByteArray(R"({"menu.order":["sql"],"menu.hidden":[1,2]})") << true << false;
        QTest::newRow("hidden as an object")
            << QByteArray(R"({"menu.order":["sql"],"menu.hidden":{"uuid":true}})") << true << false;
    }
    void malformedListResetsOnlyItsKey()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, orderKept);
        QFETCH(bool, hiddenKept);
        {
            // The inner block closes the file, which flushes the bytes before the store reads
            // them.
            QFile file(path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(json);
        }
        PreferencesStore store(path());
        // This must come before load(). It also fails the test if the warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Menu setting reset to its default: "));
        const auto loaded = MenuSettings::load(&store).result();
        QCOMPARE(loaded.prefs, &store);
        MenuSettings menu(loaded.order, loaded.hidden, loaded.prefs);
        // sql stands first only if the stored order was used, since the default order begins with
        // another tool.
        QCOMPARE(menu.order().first() == Tool::sql, orderKept);
        QCOMPARE(menu.isHidden(Tool::uuid), hiddenKept);
        // The next change writes both lists whole, so the bad one heals.
        menu.setHidden(Tool::lorem, true);
        // The first store is still alive here, so the write has to be waited for before a second
        // store reads the file.
        store.waitForWrites();
        PreferencesStore again(path());
        QCOMPARE(again.getStringList("menu.order")->size(), toolCount);
        QVERIFY(again.getStringList("menu.hidden")->contains("lorem"));
    }
};

QTEST_GUILESS_MAIN(TestMenuSettings)
#include "tst_menu_settings.moc"
