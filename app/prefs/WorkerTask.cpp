/*
 * Logs a line when a future fails; the handler runs while the exception is being handled, so
 * std::current_exception() finds it.
 */
#include "app/prefs/WorkerTask.h"

#include "core/errors/ToolException.h"

#include <QDebug>

namespace dexaro {

void logFailure(QFuture<void> future, const QString &prefix)
{
    future.onFailed([prefix] { qWarning().noquote() << prefix + errorMessage(std::current_exception()); });
}

} // namespace dexaro
