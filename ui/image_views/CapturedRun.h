#pragma once

#include "core/errors/ToolException.h"

#include <QFuture>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

namespace dexaro {

// The outcome of work done on a worker thread: a value or the one-line
// message of whatever the work threw.
template <typename T> struct Captured
{
    std::optional<T> value;
    QString error;
};

// Runs `work` on a worker thread; failures come back as messages, so the UI
// thread never sees an exception.
template <typename Work> auto runCaptured(Work work) -> QFuture<Captured<std::invoke_result_t<Work>>>
{
    using Value = std::invoke_result_t<Work>;
    return QtConcurrent::run([work = std::move(work)] {
        Captured<Value> outcome;
        try {
            outcome.value = work();
        } catch (...) {
            outcome.error = errorMessage(std::current_exception());
        }
        return outcome;
    });
}

} // namespace dexaro
