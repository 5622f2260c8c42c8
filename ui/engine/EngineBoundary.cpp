// The engine interface of host/engine/dexaro_engine.h on Qt: the engine is the
// application object with the three loaded models, the view is the main
// window, and a frame is the window tree rendered once.
#include "host/engine/dexaro_engine.h"

#include "app/main/DexaroApp.h"
#include "app/main/LaunchArguments.h"
#include "app/main/Startup.h"
#include "app/menu/MenuSettings.h"
#include "app/prefs/PreferencesStore.h"
#include "app/saved_inputs/SavedInputs.h"
#include "app/settings/AppSettings.h"
#include "app/shell/Shell.h"
#include "core/errors/ToolException.h"
#include "ui/engine/LaunchFile.h"
#include "ui/engine/PluginServices.h"
#include "ui/kit/components/MessageBar.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace dexaro;

// Handed to the host by address; it carries only the name a plugin registers under.
struct DexaroPluginRegistrar
{
    std::string name;
};

// Owns everything that must outlive the window. The destructor spells out the teardown order
// instead of relying on the order of the members.
struct DexaroEngine
{
    std::string assetsPath, icuDataPath, appLibraryPath;
    // QApplication keeps references to argc and argv for its whole life.
    std::vector<std::string> argumentStorage;
    // Points into the strings of argumentStorage, which must not grow or change once this is
    // filled.
    std::vector<char *> argv;
    int argc = 0;
    // Stays null when a QApplication already existed; that one is used but not owned.
    std::unique_ptr<QApplication> application;
    std::unique_ptr<PreferencesStore> prefs;
    LoadedModels models;
    LaunchRequest launch;
    // A std::map keeps its elements in place on insertion, so registrar addresses already given
    // out stay valid.
    std::map<std::string, DexaroPluginRegistrar> registrars;
    // A single slot, emptied when a frame uses it.
    void (*nextFrame)(void *) = nullptr;
    void *nextFrameData = nullptr;

    ~DexaroEngine()
    {
        // The models go first because loadModels() was given a raw pointer to the store. Pending
        // writes are then waited for before the store is destroyed, and the application object
        // goes last.
        models = {};
        if (prefs)
            prefs->waitForWrites();
        prefs.reset();
        application.reset();
    }
};

struct DexaroView
{
    // Becomes null by itself when the window is destroyed, which the view functions below test
    // for.
    QPointer<DexaroApp> window;
};

struct DexaroViewController
{
    // Set only once creation has succeeded. A controller dropped halfway therefore deletes a null
    // pointer and leaves the caller's engine alone.
    DexaroEngine *engine = nullptr;
    std::unique_ptr<DexaroApp> window;
    DexaroView view;

    ~DexaroViewController()
    {
        // The window was built on raw pointers to the engine's models, and widgets must be gone
        // before QApplication, so this has to precede the delete.
        window.reset();
        delete engine;
    }
};

namespace {

// Long enough to read a path.
constexpr int noticeMs = 12000;

// Skips argv[0], the program name: an argc of 3 gives two entries, and an argc of 1 gives an empty
// list.
QStringList argumentsOf(int argc, char *const *argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments += QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The tool and file named on the command line, once the window exists.
void applyLaunchRequest(DexaroApp *window, const LaunchRequest &launch, const QString &notice)
{
    // A copy, since load failures and the notice are added to it below.
    QStringList problems = launch.problems;
    if (launch.tool && window->shell()->selected() != *launch.tool)
        window->shell()->select(*launch.tool); // also a tool hidden from the sidebar
    // The file is tried only when a tool was named too, and after that tool has been selected.
    if (!launch.file.isEmpty() && launch.tool &&
        !openLaunchFile(window->shell()->pageFor(*launch.tool), launch.file))
        problems +=
            QStringLiteral("%1 has no input to load “%2” into.").arg(tools::title(*launch.tool), launch.file);
    for (const QString &problem : std::as_const(problems))
        std::fprintf(stderr, "dexaro: %s\n", problem.toLocal8Bit().constData());
    std::fflush(stderr);
    // Added after the loop above, so the notice appears in the message bar but not on standard
    // error.
    if (!notice.isEmpty())
        problems.prepend(notice);
    if (!problems.isEmpty())
        MessageBar::of(window)->showMessage(problems.join(u' '), noticeMs);
}

// Takes an exception_ptr so that a catch (...) block can pass on whatever it caught.
void report(const char *what, const std::exception_ptr &error)
{
    std::fprintf(stderr, "%s: %s\n", what, errorMessage(error).toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

extern "C" {

// Returns null on failure. An exception at any step destroys the partly built engine through the
// unique_ptr, whose destructor copes with a store that was never created. On success the caller
// owns the result until a view controller takes it over.
DexaroEngineRef DexaroEngineCreate(const DexaroEngineProperties *properties)
{
    try {
        auto engine = std::make_unique<DexaroEngine>();
        engine->assetsPath = properties->assets_path ? properties->assets_path : "";
        engine->icuDataPath = properties->icu_data_path ? properties->icu_data_path : "";
        engine->appLibraryPath = properties->app_library_path ? properties->app_library_path : "";
        // Fills the argv[0] place. With two host arguments, storage holds three strings, argc is 3
        // and argv has four entries including the closing null.
        engine->argumentStorage.emplace_back("dexaro");
        for (int i = 0; i < properties->argument_count; ++i)
            engine->argumentStorage.emplace_back(properties->arguments[i] ? properties->arguments[i] : "");
        // A separate pass, because growing the vector above may move its strings, and short
        // strings keep their characters inside the moved object.
        for (std::string &argument : engine->argumentStorage)
            engine->argv.push_back(argument.data());
        engine->argv.push_back(nullptr);
        engine->argc = static_cast<int>(engine->argumentStorage.size());

        // --help and --version answer on standard output before any window.
        if (const std::optional<QString> information =
                launchInformation(argumentsOf(engine->argc, engine->argv.data()))) {
            std::fputs(information->toLocal8Bit().constData(), stdout);
            std::fflush(stdout);
            // Leaves the process without unwinding this function, so the local engine is not
            // destroyed; nothing but strings has been set up by now.
            std::exit(EXIT_SUCCESS);
        }

        if (!QApplication::instance())
            engine->application = std::make_unique<QApplication>(engine->argc, engine->argv.data());
        QApplication::setApplicationName(QStringLiteral("Dexaro"));
        QApplication::setOrganizationName(QStringLiteral("Dexaro"));
        // Ties the window to the installed menu entry and icon (Wayland uses the name).
        QGuiApplication::setDesktopFileName(QStringLiteral("org.dexaro.Dexaro"));
        if (QApplication::windowIcon().isNull())
            QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.dexaro.Dexaro")));
        // Read after QApplication, which takes its own options (-style ...) out of argv.
        engine->launch = parseLaunchArguments(argumentsOf(engine->argc, engine->argv.data()));

        engine->prefs = std::make_unique<PreferencesStore>(PreferencesStore::defaultFilePath());
        engine->models = loadModels(engine->prefs.get());
        return engine.release();
    } catch (...) {
        report("Could not start the engine", std::current_exception());
        return nullptr;
    }
}

// For an engine that no view controller has taken over, since a controller deletes its own. Null
// is accepted.
bool DexaroEngineDestroy(DexaroEngineRef engine)
{
    delete engine;
    return true;
}

// Width and height are device pixels and must be positive. When null is returned the engine still
// belongs to the caller; ownership moves only in the last step before the return.
DexaroViewControllerRef DexaroViewControllerCreate(int width, int height, DexaroEngineRef engine)
{
    if (!engine || width <= 0 || height <= 0)
        return nullptr;
    try {
        auto controller = std::make_unique<DexaroViewController>();
        // Opens directly on the tool named at launch, or on the JSON viewer if there was none.
        controller->window = std::make_unique<DexaroApp>(
            engine->models.settings.get(), engine->models.menu.get(), engine->models.saved.get(),
            engine->launch.tool.value_or(Tool::jsonViewer));
        const qreal ratio =
            QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1;
        // Qt sizes are logical: 1280 by 720 device pixels at a ratio of 1.25 become 1024 by 576.
        controller->window->resize(qRound(width / ratio), qRound(height / ratio));
        controller->view.window = controller->window.get();
        // Once, when the loop runs and the window is up.
        QPointer<DexaroApp> window = controller->window.get();
        // The window is the timer's context object, so destroying it cancels the call. Notice and
        // launch request are copied, leaving the lambda independent of the engine.
        QTimer::singleShot(0, window, [window, notice = engine->models.notice, launch = engine->launch] {
            if (window)
                applyLaunchRequest(window, launch, notice);
        });
        controller->engine = engine; // owned from here on
        return controller.release();
    } catch (...) {
        report("Could not create the view", std::current_exception());
        return nullptr;
    }
}

// Also deletes the engine, so engine, view and registrar references obtained earlier end here.
void DexaroViewControllerDestroy(DexaroViewControllerRef controller)
{
    delete controller;
}

DexaroEngineRef DexaroViewControllerGetEngine(DexaroViewControllerRef controller)
{
    return controller ? controller->engine : nullptr;
}

// The view is a member of the controller: it is not freed separately and is valid only as long as
// the controller.
DexaroViewRef DexaroViewControllerGetView(DexaroViewControllerRef controller)
{
    return controller && controller->window ? &controller->view : nullptr;
}

// Only queues the work; the frame is drawn and the callback run once the event loop turns. The raw
// engine pointer holds because the controller destroys the window, and with it this timer, before
// the engine.
void DexaroViewControllerForceRedraw(DexaroViewControllerRef controller)
{
    QPointer<DexaroApp> window = controller->window.get();
    DexaroEngine *engine = controller->engine;
    QTimer::singleShot(0, window, [window, engine] {
        if (!window)
            return;
        // Draw one frame off screen; the host shows the window after it.
        window->ensurePolished();
        // Allocated in device pixels and then marked with the ratio, so an 800 by 600 window at
        // ratio 2 renders into 1600 by 1200 at full detail.
        QImage frame(window->size() * window->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(window->devicePixelRatioF());
        window->render(&frame);
        // The slot is cleared before the call, so a callback runs for one frame only and may
        // itself register the next one.
        if (auto callback = std::exchange(engine->nextFrame, nullptr))
            callback(engine->nextFrameData);
    });
}

bool DexaroViewControllerHandleTopLevelWindowProc(DexaroViewControllerRef, intptr_t, unsigned, uintptr_t,
                                                  intptr_t, intptr_t *)
{
    // Qt receives the window system's messages itself.
    return false;
}

// winId() creates the native window if there is none yet. Returns 0 when the view or its window is
// gone.
intptr_t DexaroViewGetWindow(DexaroViewRef view)
{
    return view && view->window ? static_cast<intptr_t>(view->window->winId()) : 0;
}

void DexaroViewMoveTo(DexaroViewRef view, int x, int y)
{
    if (!view || !view->window)
        return;
    // Converts device pixels to Qt's logical ones: x = 300 at a ratio of 1.5 moves to 200.
    const qreal ratio = view->window->devicePixelRatioF();
    view->window->move(qRound(x / ratio), qRound(y / ratio));
}

void DexaroViewShow(DexaroViewRef view)
{
    if (view && view->window)
        view->window->showWithSavedPlacement();
}

// A second call before the next frame replaces the first callback, and null cancels it.
void DexaroEngineSetNextFrameCallback(DexaroEngineRef engine, void (*callback)(void *), void *user_data)
{
    engine->nextFrame = callback;
    engine->nextFrameData = user_data;
}

void DexaroEngineReloadSystemFonts(DexaroEngineRef)
{
    // Setting the font again makes every widget lay out its text anew.
    QApplication::setFont(QApplication::font());
}

// Asking again with the same name returns the same registrar. The pointer belongs to the engine
// and lives as long as it does.
DexaroPluginRegistrarRef DexaroEngineGetPluginRegistrar(DexaroEngineRef engine, const char *plugin_name)
{
    if (!engine || !plugin_name)
        return nullptr;
    DexaroPluginRegistrar &registrar = engine->registrars[plugin_name];
    registrar.name = plugin_name;
    return &registrar;
}

// Blocks until the application quits and returns its exit code.
int DexaroEngineRunLoop(DexaroEngineRef)
{
    return QApplication::exec();
}

// The monitor argument is ignored in favour of the primary screen. A ratio of 1.5 gives 144, and
// no screen gives 96.
unsigned DexaroGetDpiForMonitor(intptr_t)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<unsigned>(qRound(96 * screen->devicePixelRatio())) : 96u;
}

// A null argument flushes every open output stream, not just standard output.
void DexaroResyncOutputStreams(void)
{
    std::fflush(nullptr);
}

// Like the three functions after it, this only records the name, so it needs a non-null registrar.
void DexaroFileDropPluginRegisterWithRegistrar(DexaroPluginRegistrarRef registrar)
{
    recordPlatformService(QString::fromStdString(registrar->name));
}

void DexaroFileSavePluginRegisterWithRegistrar(DexaroPluginRegistrarRef registrar)
{
    recordPlatformService(QString::fromStdString(registrar->name));
}

void DexaroFileOpenPluginRegisterWithRegistrar(DexaroPluginRegistrarRef registrar)
{
    recordPlatformService(QString::fromStdString(registrar->name));
}

void DexaroUrlLauncherPluginRegisterWithRegistrar(DexaroPluginRegistrarRef registrar)
{
    recordPlatformService(QString::fromStdString(registrar->name));
}

} // extern "C"
