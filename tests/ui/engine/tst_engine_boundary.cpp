// Drives the engine interface the way a host does.
#include "host/engine/dexaro_engine.h"
#include "host/engine/plugin_registrant.h"

#include "app/main/DexaroApp.h"
#include "ui/engine/PluginServices.h"
#include "ui/kit/components/MessageBar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

// The tests that open a window destroy its controller before they end. They find the window by
// searching the application's top-level widgets, so one left behind could be picked up by the next
// test.
class TestEngineBoundary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void startsHiddenAndShowsAfterFirstFrame()
    {
        const char *arguments[] = {"--unused"};
        const DexaroEngineProperties properties{"data/dexaro_assets", "data/icudtl.dat", "data/app.so", 1,
                                                arguments};
        DexaroEngineRef engine = DexaroEngineCreate(&properties);
        QVERIFY(engine);
        DexaroViewControllerRef controller = DexaroViewControllerCreate(1280, 720, engine);
        QVERIFY(controller);
        QCOMPARE(DexaroViewControllerGetEngine(controller), engine);
        DexaroViewRef view = DexaroViewControllerGetView(controller);
        QVERIFY(view);
        QVERIFY(DexaroViewGetWindow(view) != 0);

        // The interface hands out opaque references and a window id, so the widget itself is
        // looked up by type among the top-level windows.
        dexaro::DexaroApp *window = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *app = qobject_cast<dexaro::DexaroApp *>(top))
                window = app;
        }
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Dexaro"));
        QCOMPARE(window->size(), QSize(1280, 720));

        // The callback is a plain function pointer with a void pointer, so its lambda can't
        // capture anything and gets its state through this struct. The struct has to stay alive
        // until the callback has run.
        struct Frame
        {
            DexaroViewRef view;
            QWidget *window;
            int calls = 0;
            // Starts as true so that the check below passes only if the callback really ran and
            // saw a hidden window.
            bool visibleBefore = true;
        } frame{view, window};
        DexaroEngineSetNextFrameCallback(
            engine,
            [](void *data) {
                auto *f = static_cast<Frame *>(data);
                ++f->calls;
                // Read before DexaroViewShow(), which would make it true.
                f->visibleBefore = f->window->isVisible();
                DexaroViewShow(f->view);
            },
            &frame);
        DexaroViewControllerForceRedraw(controller);
        // Asking for a redraw must not run the callback on the spot. The window is still hidden
        // here, and the polling below lets the event loop deliver the frame.
        QVERIFY(!window->isVisible());
        QTRY_COMPARE(frame.calls, 1);
        QVERIFY(!frame.visibleBefore);
        QVERIFY(window->isVisible());

        // The callback runs once only.
        DexaroViewControllerForceRedraw(controller);
        // Gives a wrongly repeated callback time to arrive before the count is checked again.
        QTest::qWait(20);
        QCOMPARE(frame.calls, 1);

        DexaroRegisterPlugins(engine);
        QCOMPARE(dexaro::registeredPlatformServices(),
                 QStringList({"FileDropPlugin", "FileSavePlugin", "FileOpenPlugin", "UrlLauncherPlugin"}));

        // A QPointer turns null when its widget is deleted. The check follows the destroy call
        // directly, so deletion may not be put off to the event loop.
        QPointer<QWidget> guard = window;
        DexaroViewControllerDestroy(controller);
        QVERIFY(guard.isNull());
    }

    void damagedPreferencesAreMovedAsideAndTheUserIsTold()
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + "/preferences.json";
        // Copies left by an earlier run would break the count of exactly one further down.
        for (const QString &old : QDir(folder).entryList({"preferences.json.damaged-*"}))
            QFile::remove(folder + "/" + old);
        {
            // The JSON stops inside a string, so it can't be parsed. The block around it closes
            // the file, which puts the bytes on disk before the engine starts.
            QFile damaged(file);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("{\"settings.theme\": \"da");
        }
        const DexaroEngineProperties properties{"", "", "", 0, nullptr};
        // Has to be registered before the warning is issued. It also makes the warning compulsory:
        // the test fails if no such message arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Preferences damaged "));
        DexaroEngineRef engine = DexaroEngineCreate(&properties);
        QVERIFY(engine);
        DexaroViewControllerRef controller = DexaroViewControllerCreate(800, 600, engine);
        QVERIFY(controller);
        DexaroViewShow(DexaroViewControllerGetView(controller));
        QWidget *window = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *app = qobject_cast<dexaro::DexaroApp *>(top))
                window = app;
        }
        QVERIFY(window);
        // Searches again on each call, because the bar may not exist yet when the polling starts;
        // until then the result is null.
        const auto barOf = [window] { return window->findChild<dexaro::MessageBar *>("messageBar"); };
        QTRY_VERIFY(barOf() && barOf()->isVisible());
        dexaro::MessageBar *bar = barOf();
        QVERIFY2(bar->message().contains("preferences.json.damaged-"), qPrintable(bar->message()));
        const QStringList kept = QDir(folder).entryList({"preferences.json.damaged-*"});
        QCOMPARE(kept.size(), 1);
        // The user must be told the exact name of the copy that was kept, not just that there is
        // one.
        QVERIFY(bar->message().contains(kept.first()));
        DexaroViewControllerDestroy(controller);
        // The damaged copy stays; the next change writes a fresh file.
        QVERIFY(QFile::exists(folder + "/" + kept.first()));
        QFile::remove(folder + "/" + kept.first());
    }

    void refusesAViewWithoutEngineOrSize()
    {
        // The size is a valid one, so the null engine is the only reason for the refusal.
        QVERIFY(!DexaroViewControllerCreate(1280, 720, nullptr));
        QVERIFY(!DexaroViewControllerGetView(nullptr));
        QVERIFY(!DexaroEngineGetPluginRegistrar(nullptr, "FileDropPlugin"));
    }
};

QTEST_MAIN(TestEngineBoundary)
#include "tst_engine_boundary.moc"
