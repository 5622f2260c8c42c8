#pragma once

#include <string>
#include <vector>

// Opens a new console and points standard output and error at it.
void CreateAndAttachConsole();

// UTF-16 to UTF-8; a text that does not convert gives an empty string.
std::string Utf8FromUtf16(const std::wstring &utf16);

// The command-line arguments after the program name, in UTF-8.
std::vector<std::string> GetCommandLineArguments();
