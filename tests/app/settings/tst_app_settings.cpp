#include "app/prefs/PreferencesStore.h"
#include "app/settings/AppSettings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace dexaro;

class TestAppSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath("preferences.json"); }

    void writeFile(const QByteArray &bytes)
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init() { QFile::remove(path()); }

    void clampFontSize_data()
    {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("expected");
        QTest::newRow("in range") << 15.5 << 15.5;
        QTest::newRow("too large") << 40.0 << 24.0;
        QTest::newRow("too small") << 9.0 << 10.0;
        QTest::newRow("not a number") << qQNaN() << 13.0;
        QTest::newRow("infinite") << qInf() << 13.0;
        QTest::newRow("minus infinite") << -qInf() << 13.0;
    }
    void clampFontSize()
    {
        QFETCH(double, given);
        QFETCH(double, expected);
        QCOMPARE(AppSettings::clampFontSize(given), expected);
        AppSettings::Values values;
        values.fontSize = given;
        QCOMPARE(AppSettings(values).fontSize(), expected);
    }

    void loadReadsAndRepairsValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("theme");
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<bool>("lineNumbers");
        QTest::addColumn<bool>("collapsed");
        QTest::newRow("nothing stored")
            << QByteArray("{}") << int(ThemeMode::system) << 13.0 << true << false;
        QTest::newRow("all stored")
            << QByteArray(R"({"settings.theme":"dark","settings.fontSize":16,"settings.lineNumbers":false,)"
                          R"("settings.sidebarCollapsed":true})")
            << int(ThemeMode::dark) << 16.0 << false << true;
        QTest::newRow("font 40 loads as 24")
            << QByteArray(R"({"settings.fontSize":40})") << int(ThemeMode::system) << 24.0 << true << false;
        QTest::newRow("font 9 loads as 10")
            << QByteArray(R"({"settings.fontSize":9})") << int(ThemeMode::system) << 10.0 << true << false;
        QTest::newRow("unknown theme")
            << QByteArray(R"({"settings.theme":"Dark"})") << int(ThemeMode::system) << 13.0 << true << false;
    }
    void loadReadsAndRepairsValues()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, theme);
        QFETCH(double, fontSize);
        QFETCH(bool, lineNumbers);
        QFETCH(bool, collapsed);
        writeFile(json);
        PreferencesStore store(path());
        const AppSettings::Loaded loaded = AppSettings::load(&store).result();
        QCOMPARE(loaded.prefs, &store);
        AppSettings settings(loaded.values, loaded.prefs);
        QCOMPARE(int(settings.themeMode()), theme);
        QCOMPARE(settings.fontSize(), fontSize);
        QCOMPARE(settings.lineNumbers(), lineNumbers);
        QCOMPARE(settings.sidebarCollapsed(), collapsed);
        QCOMPARE(settings.reduceTransparency(), false);
    }

    void decodeSplits_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("mixed") << R"({"jsonDiff":0.3,"sql":1,"regex":"0.5","cron":0})"
                               << QVariantMap({{"jsonDiff", 0.3}});
        QTest::newRow("not json") << "{jsonDiff: 0.3" << QVariantMap();
        QTest::newRow("an array") << "[0.3]" << QVariantMap();
        QTest::newRow("negative and null")
            << R"({"a":-0.2,"b":null,"c":0.999})" << QVariantMap({{"c", 0.999}});
    }
    void decodeSplits()
    {
        QFETCH(QString, stored);
        QFETCH(QVariantMap, expected);
        QVariantMap got;
        const auto splits = AppSettings::decodeSplits(stored);
        for (auto it = splits.cbegin(); it != splits.cend(); ++it)
            got.insert(it.key(), it.value());
        QCOMPARE(got, expected);
        QVERIFY(AppSettings::decodeSplits(std::nullopt).isEmpty());
    }

    void malformedValueResetsOnlyItsKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QJsonValue>("rewritten");
        QTest::newRow("font size as text") << "settings.fontSize" << QByteArray(R"("14")") << QJsonValue(13);
        QTest::newRow("theme as a number") << "settings.theme" << QByteArray("5") << QJsonValue("system");
        QTest::newRow("unknown theme name")
            << "settings.theme" << QByteArray(R"("Dark")") << QJsonValue("system");
        QTest::newRow("splits as an object")
            << "settings.splits" << QByteArray(R"({"sql": 0.4})") << QJsonValue("{}");
        QTest::newRow("splits not json") << "settings.splits" << QByteArray("\"{sql\"") << QJsonValue("{}");
        QTest::newRow("line numbers as text")
            << "settings.lineNumbers" << QByteArray(R"("no")") << QJsonValue(true);
        QTest::newRow("collapsed as null")
            << "settings.sidebarCollapsed" << QByteArray("null") << QJsonValue(false);
    }
    void malformedValueResetsOnlyItsKey()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, stored);
        QFETCH(QJsonValue, rewritten);
        // Every other key holds a non-default value that must survive.
        QJsonObject good{{"settings.theme", "dark"},          {"settings.fontSize", 16},
                         {"settings.lineNumbers", false},     {"settings.reduceTransparency", true},
                         {"settings.sidebarCollapsed", true}, {"settings.splits", R"({"jsonDiff":0.3})"}};
        good.remove(key);
        QByteArray json = QJsonDocument(good).toJson(QJsonDocument::Compact);
        json.chop(1);
        json += ",\"" + key.toUtf8() + "\":" + stored + "}";
        writeFile(json);

        PreferencesStore store(path());
        // A value of the wrong type is logged; a string of no known meaning is not.
        const bool wrongType =
            !(stored.startsWith(char(0x22)) && (key == "settings.theme" || key == "settings.splits"));
        if (wrongType)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^App setting reset to its default: "));
        const AppSettings::Loaded loaded = AppSettings::load(&store).result();
        QCOMPARE(loaded.prefs, &store);
        QCOMPARE(loaded.malformed, QStringList{key});
        AppSettings settings(loaded.values, loaded.prefs);
        settings.repairAtNextWrite(loaded.malformed);
        if (key != "settings.theme")
            QCOMPARE(settings.themeMode(), ThemeMode::dark);
        if (key != "settings.fontSize")
            QCOMPARE(settings.fontSize(), 16.0);
        if (key != "settings.splits")
            QCOMPARE(settings.split("jsonDiff"), 0.3);
        QCOMPARE(settings.reduceTransparency(), true);

        // Writes go on, and the next one also puts the bad key right.
        settings.setReduceTransparency(false);
        store.waitForWrites();
        const QJsonObject onDisk = QJsonDocument::fromJson(fileBytes()).object();
        QCOMPARE(onDisk.value("settings.reduceTransparency"), QJsonValue(false));
        QCOMPARE(onDisk.value(key), rewritten);
    }

    void damagedFileGivesDefaultsThatAreSaved()
    {
        writeFile(R"({"settings.theme":"dark")");
        PreferencesStore store(path());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Preferences damaged "));
        const AppSettings::Loaded loaded = AppSettings::load(&store).result();
        QCOMPARE(loaded.prefs, &store);
        AppSettings settings(loaded.values, loaded.prefs);
        QCOMPARE(settings.themeMode(), ThemeMode::system);
        settings.setFontSize(20);
        store.waitForWrites();
        QCOMPARE(PreferencesStore(path()).getDouble("settings.fontSize"), 20.0);
        QFile kept(store.damage()->keptAs);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), R"({"settings.theme":"dark")");
    }

    void changesArePersistedAndReloaded()
    {
        {
            PreferencesStore store(path());
            AppSettings settings({}, &store);
            QSignalSpy spy(&settings, &AppSettings::changed);
            settings.setThemeMode(ThemeMode::light);
            settings.zoomIn();
            settings.setLineNumbers(false);
            settings.setReduceTransparency(true);
            settings.setSidebarCollapsed(true);
            settings.setSplit("jsonDiff", 0.25);
            settings.setSplit("sql", 0.75);
            settings.setSplit("sql", std::nullopt);
            QCOMPARE(spy.count(), 8);
        }
        PreferencesStore store(path());
        QCOMPARE(store.getString("settings.theme"), QString("light"));
        AppSettings settings(AppSettings::load(&store).result().values);
        QCOMPARE(settings.themeMode(), ThemeMode::light);
        QCOMPARE(settings.fontSize(), 14.0);
        QCOMPARE(settings.lineNumbers(), false);
        QCOMPARE(settings.reduceTransparency(), true);
        QCOMPARE(settings.sidebarCollapsed(), true);
        QCOMPARE(settings.split("jsonDiff"), 0.25);
        QCOMPARE(settings.split("sql"), std::nullopt);
    }

    void zoomStopsAtTheLimitsWithoutWriting()
    {
        PreferencesStore store(path());
        AppSettings::Values values;
        values.fontSize = 11;
        AppSettings settings(values, &store);
        settings.zoomOut();
        store.waitForWrites();
        QCOMPARE(settings.fontSize(), 10.0);
        // A change that changes nothing neither notifies nor writes.
        QFile::remove(path());
        QSignalSpy spy(&settings, &AppSettings::changed);
        settings.zoomOut();
        store.waitForWrites();
        QCOMPARE(settings.fontSize(), 10.0);
        QCOMPARE(spy.count(), 0);
        QVERIFY(!QFile::exists(path()));
        for (int i = 0; i < 30; ++i)
            settings.zoomIn();
        QCOMPARE(settings.fontSize(), 24.0);
        settings.resetZoom();
        QCOMPARE(settings.fontSize(), 13.0);
    }

    void splitsRejectFractionsOutsideTheOpenInterval()
    {
        AppSettings settings;
        QSignalSpy spy(&settings, &AppSettings::changed);
        settings.setSplit("sql", 1.0);
        settings.setSplit("sql", 0.0);
        settings.setSplit("sql", qQNaN());
        QVERIFY(!settings.hasSplits());
        settings.setSplit("sql", 0.5);
        settings.setSplit("sql", 0.5);
        QCOMPARE(spy.count(), 1);
    }

    void resetSplitsStoresAnEmptyObject()
    {
        PreferencesStore store(path());
        AppSettings settings({}, &store);
        settings.resetSplits();
        store.waitForWrites();
        QCOMPARE(store.getString("settings.splits"), std::nullopt);
        settings.setSplit("regex", 0.4);
        settings.resetSplits();
        QVERIFY(!settings.hasSplits());
        QCOMPARE(store.getString("settings.splits"), QString("{}"));
    }
};

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_app_settings.moc"
