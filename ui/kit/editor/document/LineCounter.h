#pragma once

#include "ui/kit/editor/document/TextBuffer.h"

#include <QFutureWatcher>
#include <QObject>

#include <vector>

namespace dexaro::textdoc {

// Counts the breaks of large buffers on a worker thread, so that taking a
// huge text never holds the UI thread. The counts are added to the buffer on
// the UI thread, when the worker is done or when a reader cannot wait.
class LineCounter : public QObject
{
    Q_OBJECT
public:
    // Buffers at least this long are counted on a worker...
    static constexpr qsizetype workerMinimum = 1024 * 1024;
    // ...except their first units, counted at once for the first screen.
    static constexpr qsizetype countedAtOnce = 64 * 1024;

    explicit LineCounter(QObject *parent = nullptr);
    ~LineCounter() override;

    // A buffer for `text`, counted at once or, when large, on a worker.
    BufferPtr wrap(const QString &text);
    bool isBusy() const { return !m_jobs.empty(); }
    // Finishes every count on this thread's behalf (waits for the workers).
    void finishAll();

signals:
    // Counts were added to a buffer (queued when a reader forced them).
    void counted();

private:
    struct Job
    {
        BufferPtr buffer;
        QFutureWatcher<std::vector<BreakCounts>> *watcher;
    };
    void finish(QFutureWatcher<std::vector<BreakCounts>> *watcher);

    std::vector<Job> m_jobs;
};

} // namespace dexaro::textdoc
