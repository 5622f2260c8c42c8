/*
 * Creates and runs a DPI-aware top-level window and keeps one child window fitted to it. Create
 * registers the shared window class if needed and passes the object's pointer to the system;
 * WndProc stores that pointer with the native window and uses it to route later messages to the
 * virtual MessageHandler. Derived classes hook in through OnCreate and OnDestroy. A count of live
 * objects decides when the window class is given up.
 */
#include "win32_window.h"

#include "../engine/dexaro_engine.h"
#include "resource.h"

#include <dwmapi.h>

namespace {

// Attribute 20 turns the dark title bar on (DWMWA_USE_IMMERSIVE_DARK_MODE);
// older SDK headers do not name it.
constexpr DWORD kUseImmersiveDarkMode = 20;

constexpr const wchar_t kWindowClassName[] = L"HOST_RUNNER_WIN32_WINDOW";

constexpr const wchar_t kThemeKeyPath[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t kThemeValueName[] = L"AppsUseLightTheme";

// Counts Win32Window objects, not native windows: an object counts even before Create is called.
int active_window_count = 0;

using EnableNonClientDpiScalingFunction = BOOL __stdcall(HWND hwnd);

// Truncates toward zero: 10 at a factor of 1.25 gives 12.
int Scale(int source, double scale_factor)
{
    return static_cast<int>(source * scale_factor);
}

// Lets the title bar, menus and borders follow the monitor's DPI. The
// function exists only on newer systems, so it is looked up at run time.
void EnableFullDpiSupportIfAvailable(HWND hwnd)
{
    HMODULE user32_module = LoadLibraryA("User32.dll");
    if (!user32_module)
        return;
    auto enable_non_client_dpi_scaling = reinterpret_cast<EnableNonClientDpiScalingFunction *>(
        reinterpret_cast<void *>(GetProcAddress(user32_module, "EnableNonClientDpiScaling")));
    if (enable_non_client_dpi_scaling != nullptr)
        enable_non_client_dpi_scaling(hwnd);
    // Balances the LoadLibraryA call above; the function pointer is not used after this.
    FreeLibrary(user32_module);
}

} // namespace

// Registers the window class on first use and unregisters it when the last
// window is gone.
class WindowClassRegistrar
{
public:
    static WindowClassRegistrar *GetInstance()
    {
        if (!instance_)
            instance_ = new WindowClassRegistrar();
        return instance_;
    }

    // Must be called before CreateWindow, which needs the class name to be registered. Later calls
    // only return the name.
    const wchar_t *GetWindowClass()
    {
        if (!class_registered_) {
            WNDCLASS window_class{};
            window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
            window_class.lpszClassName = kWindowClassName;
            window_class.style = CS_HREDRAW | CS_VREDRAW;
            window_class.cbClsExtra = 0;
            window_class.cbWndExtra = 0;
            window_class.hInstance = GetModuleHandle(nullptr);
            window_class.hIcon = LoadIcon(window_class.hInstance, MAKEINTRESOURCE(IDI_APP_ICON));
            // Without a background brush the system does not paint the client area itself, which
            // is left to the content.
            window_class.hbrBackground = 0;
            window_class.lpszMenuName = nullptr;
            // WndProc is private in Win32Window; the friend declaration there is what allows this
            // use.
            window_class.lpfnWndProc = Win32Window::WndProc;
            RegisterClass(&window_class);
            class_registered_ = true;
        }
        return kWindowClassName;
    }

    void UnregisterWindowClass()
    {
        UnregisterClass(kWindowClassName, nullptr);
        // Clearing the flag lets a window created later register the class again.
        class_registered_ = false;
    }

private:
    WindowClassRegistrar() = default;
    static WindowClassRegistrar *instance_;
    bool class_registered_ = false;
};

WindowClassRegistrar *WindowClassRegistrar::instance_ = nullptr;

Win32Window::Win32Window()
{
    ++active_window_count;
}

Win32Window::~Win32Window()
{
    // Lowered before Destroy, so that the last object finds a count of zero there and the class is
    // unregistered.
    --active_window_count;
    Destroy();
}

// Any earlier window of this object is destroyed first, so Create can be called again. The new
// window must exist before OnCreate runs, because overrides use its handle and client area. A
// false from OnCreate becomes the result, and the native window then stays until Destroy or the
// destructor removes it.
bool Win32Window::Create(const std::wstring &title, const Point &origin, const Size &size)
{
    Destroy();

    const wchar_t *window_class = WindowClassRegistrar::GetInstance()->GetWindowClass();

    const POINT target_point = {static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
    HMONITOR monitor = MonitorFromPoint(target_point, MONITOR_DEFAULTTONEAREST);
    const UINT dpi = DexaroGetDpiForMonitor(reinterpret_cast<intptr_t>(monitor));
    // 96 DPI counts as a factor of 1: at 144 DPI the factor is 1.5, so 1280 x 720 becomes 1920 x
    // 1080 and an origin of 10 becomes 15.
    const double scale_factor = dpi / 96.0;

    // The last argument, this, comes back to WndProc in WM_NCCREATE. That message is sent during
    // this call, so window_handle_ is already set when it returns. The style lacks WS_VISIBLE,
    // which keeps the window hidden until Show.
    HWND window =
        CreateWindow(window_class, title.c_str(), WS_OVERLAPPEDWINDOW, Scale(origin.x, scale_factor),
                     Scale(origin.y, scale_factor), Scale(size.width, scale_factor),
                     Scale(size.height, scale_factor), nullptr, nullptr, GetModuleHandle(nullptr), this);
    if (!window)
        return false;

    UpdateTheme(window);
    return OnCreate();
}

bool Win32Window::Show()
{
    // ShowWindow reports whether the window was visible before, so the first successful show
    // returns false.
    return ShowWindow(window_handle_, SW_SHOWNORMAL);
}

LRESULT CALLBACK Win32Window::WndProc(HWND const window, UINT const message, WPARAM const wparam,
                                      LPARAM const lparam) noexcept
{
    // Links the native window to its object. Messages that arrive earlier find no pointer and go
    // to DefWindowProc. This one goes there too, because its result decides whether creation
    // continues.
    if (message == WM_NCCREATE) {
        auto window_struct = reinterpret_cast<CREATESTRUCT *>(lparam);
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window_struct->lpCreateParams));
        auto that = static_cast<Win32Window *>(window_struct->lpCreateParams);
        EnableFullDpiSupportIfAvailable(window);
        that->window_handle_ = window;
    } else if (Win32Window *that = GetThisFromHandle(window)) {
        return that->MessageHandler(window, message, wparam, lparam);
    }
    return DefWindowProc(window, message, wparam, lparam);
}

LRESULT Win32Window::MessageHandler(HWND hwnd, UINT const message, WPARAM const wparam,
                                    LPARAM const lparam) noexcept
{
    switch (message) {
    case WM_DESTROY:
        // Cleared first, so that the nested Destroy runs the clean-up without calling
        // DestroyWindow on a window that is already going away.
        window_handle_ = nullptr;
        Destroy();
        if (quit_on_close_)
            PostQuitMessage(0);
        return 0;

    case WM_DPICHANGED: {
        // The system passes a suggested rectangle for the new DPI. Taking it over changes the
        // window size, and the WM_SIZE that follows refits the child.
        auto new_rect = reinterpret_cast<RECT *>(lparam);
        const LONG new_width = new_rect->right - new_rect->left;
        const LONG new_height = new_rect->bottom - new_rect->top;
        SetWindowPos(hwnd, nullptr, new_rect->left, new_rect->top, new_width, new_height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE: {
        const RECT rect = GetClientArea();
        if (child_content_ != nullptr)
            MoveWindow(child_content_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       TRUE);
        return 0;
    }
    case WM_ACTIVATE:
        // Hands the keyboard focus on to the child, which would otherwise miss key input after the
        // window is activated.
        if (child_content_ != nullptr)
            SetFocus(child_content_);
        return 0;

    case WM_DWMCOLORIZATIONCOLORCHANGED:
        UpdateTheme(hwnd);
        return 0;
    }

    return DefWindowProc(window_handle_, message, wparam, lparam);
}

// Calls OnDestroy before the native window goes, so overrides can still use it on this path.
// DestroyWindow sends WM_DESTROY, whose handler enters Destroy again, so OnDestroy must tolerate a
// second call.
void Win32Window::Destroy()
{
    OnDestroy();

    if (window_handle_) {
        DestroyWindow(window_handle_);
        window_handle_ = nullptr;
    }
    if (active_window_count == 0)
        WindowClassRegistrar::GetInstance()->UnregisterWindowClass();
}

Win32Window *Win32Window::GetThisFromHandle(HWND const window) noexcept
{
    // Gives null until WM_NCCREATE has stored the pointer, and WndProc tests for that.
    return reinterpret_cast<Win32Window *>(GetWindowLongPtr(window, GWLP_USERDATA));
}

void Win32Window::SetChildContent(HWND content)
{
    // Remembered so that WM_SIZE can refit the child and WM_ACTIVATE can focus it. The child is
    // moved only after SetParent, since its position is then relative to this window's client
    // area.
    child_content_ = content;
    SetParent(content, window_handle_);
    const RECT frame = GetClientArea();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, true);
    SetFocus(child_content_);
}

RECT Win32Window::GetClientArea() const
{
    // GetClientRect reports left and top as 0, so right and bottom are the width and height.
    RECT frame;
    GetClientRect(window_handle_, &frame);
    return frame;
}

bool Win32Window::OnCreate()
{
    return true;
}

void Win32Window::OnDestroy() {}

// Follows the system's "dark mode for apps": the title bar is dark when the
// value is 0. An unreadable value leaves the title bar as the system draws it.
void Win32Window::UpdateTheme(HWND const window)
{
    DWORD light_mode = 0;
    DWORD light_mode_size = sizeof(light_mode);
    const LSTATUS result = RegGetValue(HKEY_CURRENT_USER, kThemeKeyPath, kThemeValueName, RRF_RT_REG_DWORD,
                                       nullptr, &light_mode, &light_mode_size);
    if (result == ERROR_SUCCESS) {
        // A stored 0 gives TRUE and a 1 gives FALSE. The attribute is set in both cases, so a
        // switch back to light also reaches a window that is already dark.
        BOOL enable_dark_mode = light_mode == 0;
        DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &enable_dark_mode, sizeof(enable_dark_mode));
    }
}
