#pragma once

#include <QException>
#include <QFuture>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <type_traits>

namespace dexaro {

// Carries whatever a background task threw back to the UI thread unchanged.
class TaskFailure : public QException
{
public:
    explicit TaskFailure(std::exception_ptr error)
        : m_error(std::move(error))
    {}
    const std::exception_ptr &error() const { return m_error; }
    void raise() const override { throw *this; }
    TaskFailure *clone() const override { return new TaskFailure(*this); }

private:
    std::exception_ptr m_error;
};

// Runs `task` on a worker thread with its own copy of `inputs`. A failure
// inside the task surfaces as TaskFailure when the future's result is read.
template <typename Task>
auto runInBackground(Task task, QStringList inputs)
    -> QFuture<std::invoke_result_t<Task, const QStringList &>>
{
    return QtConcurrent::run([task = std::move(task), inputs = std::move(inputs)] {
        try {
            return task(inputs);
        } catch (const TaskFailure &) {
            throw;
        } catch (...) {
            throw TaskFailure(std::current_exception());
        }
    });
}

// The original failure behind an exception caught from a background future.
inline std::exception_ptr unwrapTaskFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TaskFailure &failure) {
        return failure.error();
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace dexaro
