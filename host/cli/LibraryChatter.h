#pragma once

// The image codecs Qt loads speak for themselves: libpng and libtiff print
// their errors straight to standard error, Qt's handlers add warnings of their
// own. The command line promises one line per failure, so while a guard lives
// everything they print is swallowed; our own message follows afterwards.
namespace dexaro::cli {

class LibraryChatterGuard
{
public:
    LibraryChatterGuard();
    ~LibraryChatterGuard();
    LibraryChatterGuard(const LibraryChatterGuard &) = delete;
    LibraryChatterGuard &operator=(const LibraryChatterGuard &) = delete;

private:
    int m_savedError = -1; // a copy of the real standard error, restored at the end
};

} // namespace dexaro::cli
