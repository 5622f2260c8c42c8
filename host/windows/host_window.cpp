/*
 * Puts the engine's view inside a Win32 top-level window. Win32Window creates the native window
 * and then calls OnCreate, which starts the engine, registers the plug-ins and makes the view the
 * child content. From then on view_controller_ is the shared state: messages go to the engine
 * through it first, and a null value means that the base class handles them alone. OnDestroy
 * releases it before the base class finishes.
 */
#include "host_window.h"

#include "../engine/plugin_registrant.h"
#include "utils.h"

#include <cstdio>

// With the folder "data" the first path becomes data\dexaro_assets. The arguments start empty and
// must be filled in before a HostWindow is built, since the window keeps its own copy of the
// project.
HostProject::HostProject(const std::wstring &data_folder)
    : assets_path(Utf8FromUtf16(data_folder + L"\\dexaro_assets"))
    , icu_data_path(Utf8FromUtf16(data_folder + L"\\icudtl.dat"))
    , app_library_path(Utf8FromUtf16(data_folder + L"\\app.so"))
{}

HostWindow::HostWindow(const HostProject &project)
    : project_(project)
{}

HostWindow::~HostWindow() = default;

bool HostWindow::OnCreate()
{
    if (!Win32Window::OnCreate())
        return false;

    // Holds borrowed pointers into project_.arguments, so those strings must not change while the
    // properties are in use.
    std::vector<const char *> arguments;
    for (const std::string &argument : project_.arguments)
        arguments.push_back(argument.c_str());
    const DexaroEngineProperties properties{project_.assets_path.c_str(), project_.icu_data_path.c_str(),
                                            project_.app_library_path.c_str(),
                                            static_cast<int>(arguments.size()), arguments.data()};

    // The view is created at the size of the client area, without the title bar and borders.
    const RECT frame = GetClientArea();
    DexaroEngineRef engine = DexaroEngineCreate(&properties);
    if (engine) {
        view_controller_ =
            DexaroViewControllerCreate(frame.right - frame.left, frame.bottom - frame.top, engine);
        if (!view_controller_)
            DexaroEngineDestroy(engine);
    }
    if (!view_controller_) {
        std::fputs("Failed to create view controller.\n", stderr);
        std::fflush(stderr);
        return false;
    }
    DexaroViewRef view = DexaroViewControllerGetView(view_controller_);
    if (!DexaroViewControllerGetEngine(view_controller_) || !view)
        return false;

    DexaroRegisterPlugins(DexaroViewControllerGetEngine(view_controller_));
    SetChildContent(reinterpret_cast<HWND>(DexaroViewGetWindow(view)));

    // Stay hidden until the engine has drawn its first frame, so the window
    // never shows an empty client area.
    DexaroEngineSetNextFrameCallback(DexaroViewControllerGetEngine(view_controller_), ShowAfterFirstFrame,
                                     this);
    // Must follow the callback registration, or the first frame could be drawn with nothing to
    // show the window.
    DexaroViewControllerForceRedraw(view_controller_);
    return true;
}

void HostWindow::ShowAfterFirstFrame(void *window)
{
    static_cast<HostWindow *>(window)->Show();
}

// Can run more than once for one window, and before any controller exists, because Destroy calls
// it each time; hence the test and the reset to null.
void HostWindow::OnDestroy()
{
    if (view_controller_) {
        DexaroViewControllerDestroy(view_controller_);
        view_controller_ = nullptr;
    }
    Win32Window::OnDestroy();
}

LRESULT HostWindow::MessageHandler(HWND hwnd, UINT const message, WPARAM const wparam,
                                   LPARAM const lparam) noexcept
{
    // The engine sees every top-level message first.
    if (view_controller_) {
        intptr_t result = 0;
        // A message the engine claims ends here with the engine's result, so neither the switch
        // below nor the base class sees it.
        if (DexaroViewControllerHandleTopLevelWindowProc(view_controller_, reinterpret_cast<intptr_t>(hwnd),
                                                         message, wparam, lparam, &result))
            return result;
    }

    switch (message) {
    case WM_FONTCHANGE:
        if (view_controller_)
            DexaroEngineReloadSystemFonts(DexaroViewControllerGetEngine(view_controller_));
        break;
    }

    return Win32Window::MessageHandler(hwnd, message, wparam, lparam);
}
