#pragma once

#include "host/cli/CommandCatalog.h"

#include <optional>

namespace dexaro::cli {

// The completion script of dexaro-cli for "bash", "zsh" or "fish": tools,
// their actions and their options, with file names where a tool reads one.
std::optional<QString> completionScript(const QString &shell, const QList<CommandInfo> &catalog);

} // namespace dexaro::cli
