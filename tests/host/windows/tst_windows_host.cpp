// Starts the Windows host under wine with the recording test engine and
// checks what it asked of the engine, of the window system and of the
// desktop window manager.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString themeKey =
    QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");

// exitCode is -1 when the host could not start, crashed or ran into the time limit; the log may
// then be partial or empty.
struct HostRun
{
    int exitCode = -1;
    QStringList log;
    QString standardError;
};

} // namespace

// Each test starts a new host process with its own log file and judges it by that log, the exit
// code and standard error. The theme value in the wine registry outlives a run, so the test that
// sets it must reset it.
class TestWindowsHost : public QObject
{
    Q_OBJECT

private:
    QString m_wine;
    QTemporaryDir m_logs;
    // Numbers the log files. LogCall appends, so runs that shared a name would mix their lines.
    int m_runs = 0;

    // The wine processes must share this environment: the prefix holds the registry through which
    // setThemeValue reaches the host. WINEDEBUG=-all keeps wine's own debug messages out of the
    // captured standard error, and the empty override for mscoree and mshtml disables those two
    // DLLs.
    QProcessEnvironment wineEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("WINEPREFIX", DEXARO_WINEPREFIX);
        environment.insert("WINEDEBUG", "-all");
        // Our recording dwmapi.dll beside the program replaces the system one.
        environment.insert("WINEDLLOVERRIDES", "dwmapi=n;mscoree,mshtml=");
        return environment;
    }

    // Returns the exit code, or -1 for a failed start, a crash or a run longer than 120 seconds;
    // errors is filled just when the process finished in time. The killed process is waited for
    // before its QProcess is destroyed.
    int wine(const QStringList &arguments, const QProcessEnvironment &environment, QString *errors = nullptr)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(DEXARO_WINDOWS_HOST_DIR);
        process.start(m_wine, arguments);
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        if (errors)
            *errors = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // A null light deletes the value, which is a state of its own next to 0 and 1. The exit code
    // of the deletion is ignored, because reg reports an error when there is nothing to delete.
    void setThemeValue(const QVariant &light)
    {
        if (light.isNull()) {
            wine({"reg", "delete", themeKey, "/v", "AppsUseLightTheme", "/f"}, wineEnvironment());
        } else {
            QCOMPARE(wine({"reg", "add", themeKey, "/v", "AppsUseLightTheme", "/t", "REG_DWORD", "/d",
                           QString::number(light.toInt()), "/f"},
                          wineEnvironment()),
                     0);
        }
    }

    // The settings reach the engine as environment variables, which TestSetting reads. A log that
    // was never created gives an empty list, not an error.
    HostRun runHost(const QMap<QString, QString> &settings, const QStringList &arguments = {})
    {
        const QString logPath = m_logs.filePath(QStringLiteral("run%1.log").arg(++m_runs));
        QProcessEnvironment environment = wineEnvironment();
        environment.insert("DEXARO_TEST_LOG", logPath);
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            environment.insert(it.key(), it.value());
        HostRun run;
        run.exitCode = wine(QStringList{"dexaro.exe"} + arguments, environment, &run.standardError);
        QFile log(logPath);
        if (log.open(QIODevice::ReadOnly))
            run.log = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        return run;
    }

    // Keeps the log's order, so comparing the result with a list also checks the order and number
    // of calls.
    static QStringList linesStartingWith(const QStringList &log, const QString &prefix)
    {
        QStringList lines;
        for (const QString &line : log) {
            if (line.startsWith(prefix))
                lines << line;
        }
        return lines;
    }

private slots:
    // A QSKIP here skips the whole class, so a machine without wine, the host build or a display
    // reports no failure.
    void initTestCase()
    {
        m_wine = QStandardPaths::findExecutable("wine");
        if (m_wine.isEmpty())
            QSKIP("wine is not installed");
        if (!QFile::exists(QDir(DEXARO_WINDOWS_HOST_DIR).filePath("dexaro.exe")))
            QSKIP("the Windows host was not built");
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("no X display for wine (run under xvfb-run)");
        QVERIFY(m_logs.isValid());
        // Keep one wine server for all runs; the first start creates the prefix.
        QProcess server;
        server.setProcessEnvironment(wineEnvironment());
        // -p makes the server stay after its last client leaves, so cleanupTestCase has to stop
        // it.
        server.start("wineserver", {"-p"});
        server.waitForFinished(30000);
        setThemeValue(QVariant());
    }

    // Qt Test calls this even after a skip in initTestCase; with an empty m_wine there is no
    // server to stop.
    void cleanupTestCase()
    {
        if (!m_wine.isEmpty()) {
            QProcessEnvironment environment = wineEnvironment();
            QProcess server;
            server.setProcessEnvironment(environment);
            server.start("wineserver", {"-k"});
            server.waitForFinished(30000);
        }
    }

    // The second argument, with an umlaut and a space, must arrive as one UTF-8 argument. The two
    // frame lines show that the window is hidden until the frame callback runs and visible when it
    // returns.
    void startsEngineAndShowsWindowAfterFirstFrame()
    {
        const HostRun run = runHost({}, {"--first", QString::fromUtf8("ärg zwei")});
        QCOMPARE(run.exitCode, 0);
        const QStringList expectedOrder = {
            "create_engine assets=data\\dexaro_assets icu=data\\icudtl.dat app=data\\app.so "
            "args=--first|" +
                QString::fromUtf8("ärg zwei"),
            "get_registrar FileDropPlugin",
            "register_plugin file_drop via FileDropPlugin",
            "get_registrar FileSavePlugin",
            "register_plugin file_save via FileSavePlugin",
            "get_registrar FileOpenPlugin",
            "register_plugin file_open via FileOpenPlugin",
            "get_registrar UrlLauncherPlugin",
            "register_plugin url_launcher via UrlLauncherPlugin",
            "set_next_frame_callback",
            "force_redraw",
            "first_frame top_visible=0",
            "after_first_frame top_visible=1",
        };
        qsizetype position = -1;
        for (const QString &expected : expectedOrder) {
            // Each search begins after the previous match, so other lines may lie between. After a
            // match at index 3 the search starts at 4; a missing line gives -1, which fails the
            // check below.
            const qsizetype found = run.log.indexOf(expected, position + 1);
            QVERIFY2(found > position,
                     qPrintable("missing or out of order: " + expected + "\nlog:\n" + run.log.join('\n')));
            position = found;
        }
        // The view gets the client area, which is smaller than the window.
        const QStringList controller = linesStartingWith(run.log, "create_view_controller ");
        QCOMPARE(controller.size(), 1);
        // From "create_view_controller 800x600", section takes "800x600" and split gives "800" and
        // "600". A missing part converts to 0 and fails the range check.
        const QStringList size = controller.first().section(' ', 1).split('x');
        QVERIFY(size.value(0).toInt() > 0 && size.value(0).toInt() < 1280);
        QVERIFY(size.value(1).toInt() > 0 && size.value(1).toInt() < 720);
        // A font change reaches the engine; closing the window shuts it down.
        QVERIFY(run.log.contains("reload_system_fonts"));
        QCOMPARE(run.log.last(), QStringLiteral("destroy_view_controller"));
        // With no theme value in the registry, the title bar is left alone.
        QVERIFY2(linesStartingWith(run.log, "dwm_attribute").isEmpty(), qPrintable(run.log.join('\n')));
    }

    // At 144 DPI the scale is 144 / 96 = 1.5, so origin 10 becomes 15, 1280 becomes 1920 and 720
    // becomes 1080.
    void placesWindowByMonitorScale_data()
    {
        QTest::addColumn<QString>("dpi");
        QTest::addColumn<QString>("expected");
        QTest::newRow("100 %") << "96"
                               << "top_level title=Dexaro class=HOST_RUNNER_WIN32_WINDOW origin=10,10 "
                                  "size=1280x720 visible=1";
        QTest::newRow("150 %") << "144"
                               << "top_level title=Dexaro class=HOST_RUNNER_WIN32_WINDOW origin=15,15 "
                                  "size=1920x1080 visible=1";
    }

    void placesWindowByMonitorScale()
    {
        QFETCH(QString, dpi);
        QFETCH(QString, expected);
        const HostRun run = runHost({{"DEXARO_TEST_DPI", dpi}});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(linesStartingWith(run.log, "top_level"), QStringList{expected});
    }

    // The logged value is the reverse of the registry's: AppsUseLightTheme 0 gives value=1. A
    // later switch adds a second line to the one from the start.
    void titleBarFollowsAppTheme_data()
    {
        QTest::addColumn<QVariant>("appsUseLightTheme");
        QTest::addColumn<QString>("switchTo");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("dark from the start")
            << QVariant(0) << QString() << QStringList{"dwm_attribute 20 size=4 value=1"};
        QTest::newRow("light from the start")
            << QVariant(1) << QString() << QStringList{"dwm_attribute 20 size=4 value=0"};
        QTest::newRow("switched to dark later")
            << QVariant(1) << "dark"
            << QStringList{"dwm_attribute 20 size=4 value=0", "dwm_attribute 20 size=4 value=1"};
        QTest::newRow("missing value changes nothing") << QVariant() << QString() << QStringList{};
    }

    void titleBarFollowsAppTheme()
    {
        QFETCH(QVariant, appsUseLightTheme);
        QFETCH(QString, switchTo);
        QFETCH(QStringList, expected);
        setThemeValue(appsUseLightTheme);
        QMap<QString, QString> settings;
        if (!switchTo.isEmpty())
            settings.insert("DEXARO_TEST_THEME_SWITCH", switchTo);
        const HostRun run = runHost(settings);
        // Reset before the checks, because a failing QCOMPARE leaves the function at once and
        // would pass the value on to later tests.
        setThemeValue(QVariant());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(linesStartingWith(run.log, "dwm_attribute"), expected);
        // The first attribute is applied before the window is shown.
        if (!expected.isEmpty())
            QVERIFY(run.log.indexOf(expected.first()) < run.log.indexOf("first_frame top_visible=0"));
    }

    void failingEngineEndsWithExitCodeOne_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("engine") << "engine";
        QTest::newRow("view controller") << "controller";
    }

    // The two failures arise at different creation steps but must look the same from outside.
    // Neither may get as far as asking for a plug-in registrar or drawing a frame.
    void failingEngineEndsWithExitCodeOne()
    {
        QFETCH(QString, failure);
        const HostRun run = runHost({{"DEXARO_TEST_FAIL", failure}});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.standardError.contains("Failed to create view controller."),
                 qPrintable(run.standardError));
        QVERIFY(linesStartingWith(run.log, "get_registrar").isEmpty());
        QVERIFY(linesStartingWith(run.log, "first_frame").isEmpty());
    }

    // The refused plug-in lacks its register_plugin line, the other three keep their order, and
    // the window still appears.
    void refusedPluginIsReportedAndStartGoesOn()
    {
        const HostRun run = runHost({{"DEXARO_TEST_REFUSE_PLUGIN", "FileSavePlugin"}});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(linesStartingWith(run.log, "register_plugin"),
                 QStringList({"register_plugin file_drop via FileDropPlugin",
                              "register_plugin file_open via FileOpenPlugin",
                              "register_plugin url_launcher via UrlLauncherPlugin"}));
        QVERIFY2(run.standardError.contains("FileSavePlugin"), qPrintable(run.standardError));
        QVERIFY(run.log.contains("after_first_frame top_visible=1"));
    }
};

QTEST_GUILESS_MAIN(TestWindowsHost)
#include "tst_windows_host.moc"
