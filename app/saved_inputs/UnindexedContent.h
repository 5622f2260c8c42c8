#pragma once

#include "app/saved_inputs/SavedContentStore.h"
#include "app/saved_inputs/SavedInputs.h"

namespace dexaro {

// Gives back an entry for every stored text that no index lists (the index
// was lost with damaged preferences, or a save was cut off between writing the
// text and its index). The tool and the date come from the id; the name is
// "Recovered " and the date, made unique within the tool. Texts that cannot be
// read, or whose id names no tool, are left where they are. Each changed list
// is put back in newest-first order. Returns the tools whose list changed.
// Blocking; run it on a worker.
QList<Tool> recoverUnindexed(SavedInputs::Lists &lists, SavedContentStore &content);

} // namespace dexaro
