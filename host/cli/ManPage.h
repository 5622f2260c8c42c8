#pragma once

#include "host/cli/CommandCatalog.h"

namespace dexaro::cli {

// The manual page dexaro-cli(1), in roff with the man macros.
QString manPage(const QList<CommandInfo> &catalog);

} // namespace dexaro::cli
