// The desktop host: starts the engine through its C interface, places the
// 1280 x 720 window at (10, 10) scaled by the screen, shows it once the first
// frame is drawn, and runs the loop.
#include "host/engine/dexaro_engine.h"
#include "host/engine/plugin_registrant.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The engine calls this with the pointer that main gave to DexaroEngineSetNextFrameCallback, which
// has to be the view itself for the cast to hold.
void showAfterFirstFrame(void *view)
{
    DexaroViewShow(static_cast<DexaroViewRef>(view));
}

// Drops the fraction: at 120 DPI the scale is 120 / 96.0 = 1.25, so 1280 becomes 1600 and 10
// becomes 12, not 12.5.
int scaled(int logical, double scale)
{
    return static_cast<int>(logical * scale);
}

} // namespace

int main(int argc, char *argv[])
{
    const DexaroEngineProperties properties{"data/dexaro_assets", "data/icudtl.dat", "data/app.so", argc - 1,
                                            const_cast<const char **>(argv + 1)};
    DexaroEngineRef engine = DexaroEngineCreate(&properties);
    DexaroViewControllerRef controller = nullptr;
    if (engine) {
        const double scale = DexaroGetDpiForMonitor(0) / 96.0;
        controller = DexaroViewControllerCreate(scaled(1280, scale), scaled(720, scale), engine);
        // With no controller to hold it, the engine has to be destroyed here. Once a controller
        // exists, only the controller is destroyed.
        if (!controller)
            DexaroEngineDestroy(engine);
    }
    DexaroViewRef view = controller ? DexaroViewControllerGetView(controller) : nullptr;
    // A null view stands for three failures: no engine, no controller, or a controller without a
    // view.
    if (!view) {
        std::fputs("Failed to create view controller.\n", stderr);
        if (controller)
            DexaroViewControllerDestroy(controller);
        return EXIT_FAILURE;
    }
    engine = DexaroViewControllerGetEngine(controller);
    const double scale = DexaroGetDpiForMonitor(0) / 96.0;
    DexaroRegisterPlugins(engine);
    DexaroViewMoveTo(view, scaled(10, scale), scaled(10, scale));
    // Set before the redraw is forced, so that the first frame cannot pass without the callback
    // that shows the window.
    DexaroEngineSetNextFrameCallback(engine, showAfterFirstFrame, view);
    DexaroViewControllerForceRedraw(controller);
    const int code = DexaroEngineRunLoop(engine);
    DexaroViewControllerDestroy(controller);
    return code;
}
