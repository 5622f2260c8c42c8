#pragma once

#include "../engine/dexaro_engine.h"
#include "win32_window.h"

#include <string>
#include <vector>

// What the engine is started with: paths relative to the program's folder and
// the command-line arguments, already in UTF-8.
struct HostProject
{
    explicit HostProject(const std::wstring &data_folder);

    std::string assets_path;
    std::string icu_data_path;
    std::string app_library_path;
    std::vector<std::string> arguments;
};

// The top-level window that hosts the engine's view.
class HostWindow : public Win32Window
{
public:
    explicit HostWindow(const HostProject &project);
    ~HostWindow() override;

protected:
    bool OnCreate() override;
    void OnDestroy() override;
    LRESULT MessageHandler(HWND window, UINT const message, WPARAM const wparam,
                           LPARAM const lparam) noexcept override;

private:
    static void ShowAfterFirstFrame(void *window);

    HostProject project_;
    DexaroViewControllerRef view_controller_ = nullptr;
};
