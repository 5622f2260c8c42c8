/*
 * Silences Qt messages and anything written to file descriptor 2 for as long as a guard object
 * lives, then puts both back.
 */
#include "host/cli/LibraryChatter.h"

#include <QtGlobal>

#include <cstdio>
#include <fcntl.h>

#ifdef Q_OS_WIN
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define close _close
#define open _open
static const char nullDevice[] = "NUL";
#else
#include <unistd.h>
static const char nullDevice[] = "/dev/null";
#endif

namespace dexaro::cli {
namespace {

QtMessageHandler previousHandler = nullptr;

void dropMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Fatal messages still get through, because Qt ends the program after them.
    if (type == QtFatalMsg && previousHandler)
        previousHandler(type, context, message);
}

} // namespace

LibraryChatterGuard::LibraryChatterGuard()
{
    previousHandler = qInstallMessageHandler(dropMessage);
    // Text already buffered belongs to the real standard error and must leave before the switch.
    std::fflush(stderr);
    const int sink = open(nullDevice, O_WRONLY);
    if (sink < 0)
        return;
    m_savedError = dup(2);
    if (m_savedError >= 0)
        dup2(sink, 2);
    close(sink);
}

LibraryChatterGuard::~LibraryChatterGuard()
{
    // Flushed while the null device is still in place, so buffered chatter is dropped.
    std::fflush(stderr);
    if (m_savedError >= 0) {
        dup2(m_savedError, 2);
        close(m_savedError);
    }
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

} // namespace dexaro::cli
