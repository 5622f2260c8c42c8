#pragma once

#include <QFuture>
#include <QPromise>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <type_traits>

namespace dexaro {

// Runs `work` on `pool` and keeps whatever it throws intact in the future, so
// callers see the original exception (a ToolException stays one).
template <typename Work> auto runOnWorker(QThreadPool *pool, Work work) -> QFuture<std::invoke_result_t<Work>>
{
    using Result = std::invoke_result_t<Work>;
    return QtConcurrent::run(pool, [work = std::move(work)](QPromise<Result> &promise) mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                promise.addResult(work());
        } catch (...) {
            promise.setException(std::current_exception());
        }
    });
}

template <typename Work> auto runOnWorker(Work work)
{
    return runOnWorker(QThreadPool::globalInstance(), std::move(work));
}

// Background writes never reach the user: a failure becomes one log line,
// `prefix` followed by the error.
void logFailure(QFuture<void> future, const QString &prefix);

} // namespace dexaro
