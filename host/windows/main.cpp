#include "host_window.h"
#include "utils.h"

#include <windows.h>

int APIENTRY wWinMain(_In_ HINSTANCE instance, _In_opt_ HINSTANCE prev, _In_ wchar_t *command_line,
                      _In_ int show_command)
{
    (void)instance;
    (void)prev;
    (void)command_line;
    (void)show_command;

    // Write to the console of the program that started us, if any; under a
    // debugger without one, open a console of our own.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::IsDebuggerPresent())
        CreateAndAttachConsole();

    // The dialogs and drag-and-drop of the plug-ins need a single-threaded
    // COM apartment on this thread.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    HostProject project(L"data");
    project.arguments = GetCommandLineArguments();

    HostWindow window(project);
    const Win32Window::Point origin(10, 10);
    const Win32Window::Size size(1280, 720);
    if (!window.Create(L"Dexaro", origin, size))
        return EXIT_FAILURE;
    window.SetQuitOnClose(true);

    ::MSG msg;
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }

    ::CoUninitialize();
    return EXIT_SUCCESS;
}
