#pragma once

#include "app/tools/Tool.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace dexaro {

// What `dexaro [--tool] TOOL [FILE]` asks for: the tool to open and a file
// to load into its input, so that file managers can "Open with" Dexaro.
struct LaunchRequest
{
    std::optional<Tool> tool;
    QString file;
    // One sentence per argument that could not be used; the window still opens.
    QStringList problems;
};

// Reads the arguments after the program name. Never fails: what it cannot
// use is described in `problems`.
LaunchRequest parseLaunchArguments(const QStringList &arguments);

// The text for --help (usage and the tools) or --version, when asked for.
std::optional<QString> launchInformation(const QStringList &arguments);

// The tool a command-line name stands for: the registry name in any case
// ("jsonFormatter", "jsonformatter") or its kebab-case form
// ("json-formatter"); underscores count as hyphens.
std::optional<Tool> toolFromArgument(const QString &argument);

// "jsonFormatter" -> "json-formatter", "base64ToImage" -> "base64-to-image".
QString kebabName(Tool tool);

// The tool for a file opened without one, by its extension.
Tool toolForFile(const QString &path);

} // namespace dexaro
