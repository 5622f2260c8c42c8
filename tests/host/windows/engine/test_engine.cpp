// A test engine: the host under test drives it exactly like the real one.
// Settings come from environment variables:
//   DEXARO_TEST_LOG             file that receives one line per call
//   DEXARO_TEST_FAIL            "engine" or "controller": that creation fails
//   DEXARO_TEST_REFUSE_PLUGIN   name of a plug-in whose registrar is refused
//   DEXARO_TEST_DPI             DPI reported for every monitor (default 96)
//   DEXARO_TEST_THEME_SWITCH    "dark" or "light": after the first frame, set
//                               AppsUseLightTheme accordingly and announce it
#include "call_log.h"
#include "dexaro_engine.h"

#include <windows.h>

#include <string>

// Holds at most one pending frame callback. ViewProc clears the pointer before calling it, so a
// registration serves for one frame.
struct DexaroEngine
{
    void (*next_frame_callback)(void *) = nullptr;
    void *next_frame_user_data = nullptr;
};

struct DexaroView
{
    HWND window = nullptr;
};

// Takes over the engine passed at creation and deletes it in DexaroViewControllerDestroy. The view
// lives inside the controller, so a view reference is valid no longer than the controller.
struct DexaroViewController
{
    DexaroEngine *engine = nullptr;
    DexaroView view;
};

struct DexaroPluginRegistrar
{
    std::string name;
};

namespace {

// Private window messages, numbered from WM_APP upwards so that they can't collide with system
// messages.
constexpr UINT kDrawFrame = WM_APP + 1;
constexpr UINT kAfterFirstFrame = WM_APP + 2;
constexpr wchar_t kViewClass[] = L"DexaroTestEngineView";

// ViewProc receives just a window handle and finds its engine through this pointer. It is still
// null while the first view window is being created, and null again once that controller is
// destroyed; kDrawFrame then does nothing.
DexaroViewController *active_controller = nullptr;

// Keeps the log ASCII: each UTF-16 unit from 128 upwards becomes one '?', so a character outside
// the BMP yields two.
std::string Narrow(const std::wstring &text)
{
    std::string result;
    for (wchar_t c : text)
        result += static_cast<char>(c < 128 ? c : '?');
    return result;
}

// GA_ROOT walks up the parent chain, so this gives the host's own window once the host has put the
// view into it.
HWND TopLevelOf(HWND view)
{
    return GetAncestor(view, GA_ROOT);
}

// Origin and size come from the outer window rectangle in screen coordinates, borders and title
// bar included.
void LogTopLevel(HWND top)
{
    wchar_t title[256] = {};
    GetWindowTextW(top, title, 256);
    RECT window{}, client{};
    GetWindowRect(top, &window);
    GetClientRect(top, &client);
    wchar_t class_name[256] = {};
    GetClassNameW(top, class_name, 256);
    LogCall("top_level title=" + Narrow(title) + " class=" + Narrow(class_name) +
            " origin=" + std::to_string(window.left) + "," + std::to_string(window.top) + " size=" +
            std::to_string(window.right - window.left) + "x" + std::to_string(window.bottom - window.top) +
            " visible=" + std::to_string(IsWindowVisible(top) ? 1 : 0));
}

// Writes 1 for "light" and 0 for other modes. The registry write sends no window message, so the
// caller has to announce the change.
void SwitchTheme(const std::string &mode)
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER,
                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    const DWORD light = mode == "light" ? 1 : 0;
    RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&light),
                   sizeof light);
    RegCloseKey(key);
}

LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint validates the update region; without it Windows would keep sending WM_PAINT.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case kDrawFrame: {
        // A frame is drawn off screen whether or not the window is visible,
        // as a real engine's renderer does.
        DexaroEngine *engine = active_controller ? active_controller->engine : nullptr;
        if (engine && engine->next_frame_callback) {
            auto callback = engine->next_frame_callback;
            // Cleared before the call, so that a callback registered from inside the callback is
            // kept for the next frame.
            engine->next_frame_callback = nullptr;
            LogCall("first_frame top_visible=" + std::to_string(IsWindowVisible(TopLevelOf(window)) ? 1 : 0));
            callback(engine->next_frame_user_data);
            LogCall("after_first_frame top_visible=" +
                    std::to_string(IsWindowVisible(TopLevelOf(window)) ? 1 : 0));
            PostMessageW(window, kAfterFirstFrame, 0, 0);
        }
        return 0;
    }
    case kAfterFirstFrame: {
        HWND top = TopLevelOf(window);
        LogTopLevel(top);
        const std::string theme = TestSetting("DEXARO_TEST_THEME_SWITCH");
        if (!theme.empty()) {
            // The registry must change first, because a host that reads it on the announcement
            // would otherwise see the old value. SendMessageW returns after the host has handled
            // the message, so the engine calls made there are logged before the close.
            SwitchTheme(theme);
            SendMessageW(top, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
        }
        SendMessageW(top, WM_FONTCHANGE, 0, 0);
        // Posted, so this handler finishes before the host starts to close.
        PostMessageW(top, WM_CLOSE, 0, 0);
        return 0;
    }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

extern "C" {

// The call is logged before the failure check, so a refused creation still leaves its line.
// Arguments are joined with '|': a and b appear as args=a|b.
DexaroEngineRef DexaroEngineCreate(const DexaroEngineProperties *properties)
{
    std::string line = "create_engine assets=" + std::string(properties->assets_path) +
                       " icu=" + properties->icu_data_path + " app=" + properties->app_library_path +
                       " args=";
    for (int i = 0; i < properties->argument_count; ++i) {
        if (i > 0)
            line += '|';
        line += properties->arguments[i];
    }
    LogCall(line);
    if (TestSetting("DEXARO_TEST_FAIL") == "engine")
        return nullptr;
    return new DexaroEngine();
}

bool DexaroEngineDestroy(DexaroEngineRef engine)
{
    LogCall("destroy_engine");
    delete engine;
    return true;
}

DexaroViewControllerRef DexaroViewControllerCreate(int width, int height, DexaroEngineRef engine)
{
    LogCall("create_view_controller " + std::to_string(width) + "x" + std::to_string(height));
    // This path returns before the engine is stored, so the engine remains the caller's.
    if (TestSetting("DEXARO_TEST_FAIL") == "controller")
        return nullptr;
    WNDCLASSW view_class{};
    view_class.lpfnWndProc = ViewProc;
    view_class.hInstance = GetModuleHandleW(nullptr);
    view_class.lpszClassName = kViewClass;
    // The result is ignored: when the class already exists the call fails and the earlier
    // registration stays in use.
    RegisterClassW(&view_class);
    auto controller = new DexaroViewController();
    controller->engine = engine;
    // A WS_CHILD window must have a parent when it is created; the desktop fills that role until
    // the view is given another one.
    controller->view.window =
        CreateWindowExW(0, kViewClass, L"view", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                        GetDesktopWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
    active_controller = controller;
    return controller;
}

// Deletes the engine too, without a destroy_engine line, so the host must not also pass it to
// DexaroEngineDestroy.
void DexaroViewControllerDestroy(DexaroViewControllerRef controller)
{
    LogCall("destroy_view_controller");
    if (active_controller == controller)
        active_controller = nullptr;
    delete controller->engine;
    delete controller;
}

DexaroEngineRef DexaroViewControllerGetEngine(DexaroViewControllerRef controller)
{
    return controller->engine;
}

DexaroViewRef DexaroViewControllerGetView(DexaroViewControllerRef controller)
{
    return &controller->view;
}

// Posts the request, so the frame is drawn from the message loop and not inside this call.
void DexaroViewControllerForceRedraw(DexaroViewControllerRef controller)
{
    LogCall("force_redraw");
    PostMessageW(controller->view.window, kDrawFrame, 0, 0);
}

bool DexaroViewControllerHandleTopLevelWindowProc(DexaroViewControllerRef, intptr_t, unsigned, uintptr_t,
                                                  intptr_t, intptr_t *)
{
    return false;
}

intptr_t DexaroViewGetWindow(DexaroViewRef view)
{
    return reinterpret_cast<intptr_t>(view->window);
}

void DexaroEngineSetNextFrameCallback(DexaroEngineRef engine, void (*callback)(void *), void *user_data)
{
    LogCall("set_next_frame_callback");
    engine->next_frame_callback = callback;
    engine->next_frame_user_data = user_data;
}

void DexaroEngineReloadSystemFonts(DexaroEngineRef)
{
    LogCall("reload_system_fonts");
}

// Hands out slots of a static array in rotation, so the caller owns nothing. The ninth successful
// call reuses slot 0 and renames it. A refused name returns before a slot is used.
DexaroPluginRegistrarRef DexaroEngineGetPluginRegistrar(DexaroEngineRef, const char *plugin_name)
{
    LogCall(std::string("get_registrar ") + plugin_name);
    if (TestSetting("DEXARO_TEST_REFUSE_PLUGIN") == plugin_name)
        return nullptr;
    static DexaroPluginRegistrar registrars[8];
    static int used = 0;
    DexaroPluginRegistrar *registrar = &registrars[used++ % 8];
    registrar->name = plugin_name;
    return registrar;
}

int DexaroEngineRunLoop(DexaroEngineRef)
{
    return 0;
}

// Ignores the monitor argument. A value that is set must begin with a number, as std::stoul throws
// otherwise.
unsigned DexaroGetDpiForMonitor(intptr_t)
{
    const std::string dpi = TestSetting("DEXARO_TEST_DPI");
    return dpi.empty() ? 96u : static_cast<unsigned>(std::stoul(dpi));
}

void DexaroResyncOutputStreams(void)
{
    LogCall("resync_output_streams");
}

void DexaroFileDropPluginRegisterWithRegistrar(DexaroPluginRegistrarRef registrar)
{
    LogCall("register_plugin file_drop via " + registrar->name);
}

void DexaroFileSavePluginRegisterWithRegistrar(DexaroPluginRegistrarRef registrar)
{
    LogCall("register_plugin file_save via " + registrar->name);
}

void DexaroFileOpenPluginRegisterWithRegistrar(DexaroPluginRegistrarRef registrar)
{
    LogCall("register_plugin file_open via " + registrar->name);
}

void DexaroUrlLauncherPluginRegisterWithRegistrar(DexaroPluginRegistrarRef registrar)
{
    LogCall("register_plugin url_launcher via " + registrar->name);
}

} // extern "C"
