#pragma once

#include <string>

// Appends one line to the file named by DEXARO_TEST_LOG.
void LogCall(const std::string &line);

// An environment variable, or "" when unset.
std::string TestSetting(const char *name);
