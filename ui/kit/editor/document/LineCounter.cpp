#include "ui/kit/editor/document/LineCounter.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace dexaro::textdoc {

LineCounter::LineCounter(QObject *parent)
    : QObject(parent)
{}

LineCounter::~LineCounter()
{
    // Workers hold their buffer themselves; nothing of ours is left to them.
    for (const Job &job : m_jobs)
        job.watcher->disconnect(this);
}

BufferPtr LineCounter::wrap(const QString &text)
{
    if (text.size() < workerMinimum)
        return TextBuffer::wrap(text);
    BufferPtr buffer = TextBuffer::wrap(text, countedAtOnce);
    auto *watcher = new QFutureWatcher<std::vector<BreakCounts>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        finish(watcher);
        emit counted();
    });
    m_jobs.push_back({buffer, watcher});
    // The worker keeps the buffer alive and reads only its units. It hands
    // the second half to another worker: a reader that cannot wait for the
    // count waits half as long where a second core is free (and where none
    // is, waiting for that half runs it on the first worker).
    watcher->setFuture(QtConcurrent::run([buffer, data = buffer->data(), size = buffer->size(),
                                          first = buffer->indexedBlocks(), last = buffer->blockCount()] {
        const qsizetype middle = first + (last - first) / 2;
        QFuture<std::vector<BreakCounts>> second = QtConcurrent::run(
            [buffer, data, size, middle, last] { return TextBuffer::scanBlocks(data, size, middle, last); });
        std::vector<BreakCounts> blocks = TextBuffer::scanBlocks(data, size, first, middle);
        const std::vector<BreakCounts> rest = second.result();
        blocks.insert(blocks.end(), rest.begin(), rest.end());
        return blocks;
    }));
    return buffer;
}

void LineCounter::finish(QFutureWatcher<std::vector<BreakCounts>> *watcher)
{
    const auto job =
        std::find_if(m_jobs.begin(), m_jobs.end(), [watcher](const Job &j) { return j.watcher == watcher; });
    if (job == m_jobs.end())
        return;
    const BufferPtr buffer = job->buffer;
    m_jobs.erase(job);
    buffer->addBlocks(watcher->result());
    watcher->deleteLater();
}

void LineCounter::finishAll()
{
    while (!m_jobs.empty()) {
        QFutureWatcher<std::vector<BreakCounts>> *watcher = m_jobs.front().watcher;
        watcher->waitForFinished();
        watcher->disconnect(this);
        finish(watcher);
        // Readers are in the middle of a query: tell the others afterwards.
        QMetaObject::invokeMethod(this, &LineCounter::counted, Qt::QueuedConnection);
    }
}

} // namespace dexaro::textdoc
