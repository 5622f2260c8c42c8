#include "ui/encoding_views/FileHashJob.h"

#include "core/errors/ToolException.h"
#include "core/hash_tools/FileHasher.h"

#include <QFileInfo>
#include <QPromise>
#include <QtConcurrent>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace dexaro {
namespace {

// Runs on a worker with copies of everything it needs.
void hashOnWorker(QPromise<FileHashJob::Outcome> &promise, const QString &path,
                  const QList<HashAlgorithm> &algorithms, const std::optional<QByteArray> &hmacKey)
{
#ifdef Q_OS_LINUX
    // A long hash must not take the processor from the window's thread: the
    // job's own pool thread runs at a lower priority (it serves nothing else).
    setpriority(PRIO_PROCESS, id_t(gettid()), 10);
#endif
    promise.setProgressRange(0, 1000);
    FileHashJob::Outcome outcome;
    // A pipe or a device could block the worker for good (opening a pipe
    // waits for a writer) or never end: only regular files are hashed here.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        outcome.error = QStringLiteral("%1 is not a regular file.").arg(path);
        promise.addResult(outcome);
        return;
    }
    try {
        outcome.digests = FileHasher::hashFile(path, algorithms, hmacKey, {[&](qint64 done, qint64 total) {
                                                   if (promise.isCanceled())
                                                       return false;
                                                   outcome.size = done;
                                                   if (total > 0)
                                                       promise.setProgressValue(int(done * 1000 / total));
                                                   return true;
                                               }});
    } catch (const ToolException &error) {
        outcome.error = error.message();
    }
    promise.addResult(outcome);
}

} // namespace

FileHashJob::FileHashJob(QObject *parent)
    : QObject(parent)
{
    // One thread is enough: a stopped job ends within a block.
    m_pool.setMaxThreadCount(1);
}

FileHashJob::~FileHashJob()
{
    // The worker holds copies only; asking it to stop is enough.
    if (m_watcher)
        m_watcher->future().cancel();
    // The pool's destructor waits for the worker, which stops within a block.
}

void FileHashJob::start(const QString &path, const QList<HashAlgorithm> &algorithms,
                        const std::optional<QByteArray> &hmacKey)
{
    if (m_watcher) {
        m_watcher->future().cancel();
        stopWatching();
    }
    m_progress = 0;
    auto *watcher = new QFutureWatcher<Outcome>(this);
    m_watcher = watcher;
    connect(watcher, &QFutureWatcher<Outcome>::progressValueChanged, this, [this, watcher](int value) {
        if (watcher != m_watcher)
            return;
        m_progress = value;
        emit progressChanged(value);
    });
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher] {
        if (watcher != m_watcher)
            return;
        const QFuture<Outcome> future = watcher->future();
        stopWatching();
        if (future.isCanceled() || future.resultCount() == 0) {
            emit cancelled();
            return;
        }
        const Outcome outcome = future.result();
        if (!outcome.error.isEmpty())
            emit failed(outcome.error);
        else if (outcome.digests)
            emit finished(*outcome.digests, outcome.size);
        else
            emit cancelled();
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, hashOnWorker, path, algorithms, hmacKey));
}

void FileHashJob::cancel()
{
    if (!m_watcher)
        return;
    m_watcher->future().cancel();
    stopWatching();
    emit cancelled();
}

void FileHashJob::stopWatching()
{
    if (!m_watcher)
        return;
    m_watcher->disconnect(this);
    m_watcher->deleteLater();
    m_watcher = nullptr;
}

} // namespace dexaro
