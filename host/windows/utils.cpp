/*
 * Connects the Windows process environment to the UTF-8 text and the standard streams that the
 * host uses. Arguments are split by the system from the raw command line and then passed one by
 * one through the same converter that serves the paths.
 */
#include "utils.h"

#include "../engine/dexaro_engine.h"

#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>

namespace {

// The longest argument read; longer ones are cut there.
constexpr int kMaxArgumentLength = 32767;

} // namespace

void CreateAndAttachConsole()
{
    // Fails when the process already has a console, and the streams then stay as they are.
    if (::AllocConsole()) {
        FILE *unused;
        if (freopen_s(&unused, "CONOUT$", "w", stdout))
            _dup2(_fileno(stdout), 1);
        if (freopen_s(&unused, "CONOUT$", "w", stderr))
            _dup2(_fileno(stdout), 2);
        std::ios::sync_with_stdio();
        DexaroResyncOutputStreams();
    }
}

std::string Utf8FromUtf16(const std::wstring &utf16)
{
    if (utf16.empty())
        return std::string();
    const int input_length = static_cast<int>(std::min<size_t>(utf16.size(), kMaxArgumentLength));
    // The first call only measures and the second fills the buffer: a single é is one UTF-16 unit
    // but two bytes. The explicit length leaves out the terminator, and an unpaired surrogate
    // makes the call return 0.
    const int target_length = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), input_length,
                                                    nullptr, 0, nullptr, nullptr);
    if (target_length <= 0)
        return std::string();
    std::string utf8(static_cast<size_t>(target_length), '\0');
    const int converted = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), input_length,
                                                utf8.data(), target_length, nullptr, nullptr);
    if (converted == 0)
        return std::string();
    return utf8;
}

std::vector<std::string> GetCommandLineArguments()
{
    int argc = 0;
    wchar_t **argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (argv == nullptr)
        return std::vector<std::string>();

    std::vector<std::string> command_line_arguments;
    // Skip the program name.
    for (int i = 1; i < argc; i++)
        command_line_arguments.push_back(Utf8FromUtf16(argv[i]));

    ::LocalFree(argv);
    return command_line_arguments;
}
