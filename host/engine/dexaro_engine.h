/* The boundary between a host program and the application library.
 *
 * A host owns the top-level window and the message loop; it hands the engine
 * the project paths and the command-line arguments, embeds the engine's view
 * and forwards top-level window messages. Nothing else crosses: the
 * application never calls the host.
 *
 * Native handles (windows, monitors) travel as intptr_t so that the same
 * header serves every platform. */
#ifndef DEXARO_ENGINE_H
#define DEXARO_ENGINE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(DEXARO_ENGINE_IMPLEMENTATION)
#define DEXARO_ENGINE_EXPORT __declspec(dllexport)
#else
#define DEXARO_ENGINE_EXPORT __declspec(dllimport)
#endif
#else
#define DEXARO_ENGINE_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DexaroEngine *DexaroEngineRef;
typedef struct DexaroViewController *DexaroViewControllerRef;
typedef struct DexaroView *DexaroViewRef;
typedef struct DexaroPluginRegistrar *DexaroPluginRegistrarRef;

/* Paths are relative to the host program's folder. */
typedef struct
{
    const char *assets_path;      /* the engine's assets, e.g. "data\\dexaro_assets" */
    const char *icu_data_path;    /* "data\\icudtl.dat" */
    const char *app_library_path; /* "data\\app.so" */
    int argument_count;           /* arguments after the program name, UTF-8 */
    const char **arguments;
} DexaroEngineProperties;

/* Returns NULL on failure. */
DEXARO_ENGINE_EXPORT DexaroEngineRef DexaroEngineCreate(const DexaroEngineProperties *properties);
/* Destroys an engine that was never handed to a view controller. */
DEXARO_ENGINE_EXPORT bool DexaroEngineDestroy(DexaroEngineRef engine);

/* Creates the view of the given client size (physical pixels). The controller
 * takes ownership of the engine. Returns NULL on failure. */
DEXARO_ENGINE_EXPORT DexaroViewControllerRef DexaroViewControllerCreate(int width, int height,
                                                                        DexaroEngineRef engine);
/* Shuts down the view and its engine. */
DEXARO_ENGINE_EXPORT void DexaroViewControllerDestroy(DexaroViewControllerRef controller);
DEXARO_ENGINE_EXPORT DexaroEngineRef DexaroViewControllerGetEngine(DexaroViewControllerRef controller);
DEXARO_ENGINE_EXPORT DexaroViewRef DexaroViewControllerGetView(DexaroViewControllerRef controller);
DEXARO_ENGINE_EXPORT void DexaroViewControllerForceRedraw(DexaroViewControllerRef controller);

/* Offers a top-level window message to the engine. Returns true when the
 * engine handled it; *result then holds the message result. */
DEXARO_ENGINE_EXPORT bool DexaroViewControllerHandleTopLevelWindowProc(DexaroViewControllerRef controller,
                                                                       intptr_t window, unsigned message,
                                                                       uintptr_t wparam, intptr_t lparam,
                                                                       intptr_t *result);

/* The native window of the view (HWND on Windows). */
DEXARO_ENGINE_EXPORT intptr_t DexaroViewGetWindow(DexaroViewRef view);

/* Runs `callback` once, after the next frame has been drawn. */
DEXARO_ENGINE_EXPORT void DexaroEngineSetNextFrameCallback(DexaroEngineRef engine, void (*callback)(void *),
                                                           void *user_data);
DEXARO_ENGINE_EXPORT void DexaroEngineReloadSystemFonts(DexaroEngineRef engine);
/* Returns NULL when the plug-in cannot be registered now. */
DEXARO_ENGINE_EXPORT DexaroPluginRegistrarRef DexaroEngineGetPluginRegistrar(DexaroEngineRef engine,
                                                                             const char *plugin_name);
/* Runs the engine's own event loop until its last window closes (hosts that
 * run their own message loop do not call it). Returns the exit code. */
DEXARO_ENGINE_EXPORT int DexaroEngineRunLoop(DexaroEngineRef engine);

/* For hosts whose view is itself the top-level window (the desktop host on
 * Linux): place it at (x, y) physical pixels, and show it. */
DEXARO_ENGINE_EXPORT void DexaroViewMoveTo(DexaroViewRef view, int x, int y);
DEXARO_ENGINE_EXPORT void DexaroViewShow(DexaroViewRef view);

/* DPI of a monitor; 0 stands for the primary screen. */
DEXARO_ENGINE_EXPORT unsigned DexaroGetDpiForMonitor(intptr_t monitor);
DEXARO_ENGINE_EXPORT void DexaroResyncOutputStreams(void);

/* The four native services, each registered with the registrar obtained
 * under its own name, in this order. */
#define DEXARO_PLUGIN_FILE_DROP "FileDropPlugin"
#define DEXARO_PLUGIN_FILE_SAVE "FileSavePlugin"
#define DEXARO_PLUGIN_FILE_OPEN "FileOpenPlugin"
#define DEXARO_PLUGIN_URL_LAUNCHER "UrlLauncherPlugin"

DEXARO_ENGINE_EXPORT void DexaroFileDropPluginRegisterWithRegistrar(DexaroPluginRegistrarRef registrar);
DEXARO_ENGINE_EXPORT void DexaroFileSavePluginRegisterWithRegistrar(DexaroPluginRegistrarRef registrar);
DEXARO_ENGINE_EXPORT void DexaroFileOpenPluginRegisterWithRegistrar(DexaroPluginRegistrarRef registrar);
DEXARO_ENGINE_EXPORT void DexaroUrlLauncherPluginRegisterWithRegistrar(DexaroPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* DEXARO_ENGINE_H */
