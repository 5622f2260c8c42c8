/*
 * Appends each line with its own open and close, so lines already logged survive a crash; binary
 * mode keeps LF endings on Windows.
 */
#include "call_log.h"

#include <cstdio>
#include <cstdlib>

std::string TestSetting(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

void LogCall(const std::string &line)
{
    const std::string path = TestSetting("DEXARO_TEST_LOG");
    if (path.empty())
        return;
    if (FILE *file = std::fopen(path.c_str(), "ab")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}
