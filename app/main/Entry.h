#pragma once

namespace dexaro {

// Starts the Dexaro window and runs the event loop; returns the exit code.
int runApplication(int argc, char *argv[]);

} // namespace dexaro
