#pragma once

#include "core/hash_tools/HashTools.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <optional>

namespace dexaro {

// Hashes one file on a worker thread, a block at a time, and reports its
// progress. Starting a new file stops the previous one; only the newest
// job's signals are emitted.
class FileHashJob : public QObject
{
    Q_OBJECT
public:
    struct Outcome
    {
        std::optional<QList<NamedDigest>> digests; // nothing when stopped or failed
        QString error;
        qint64 size = 0;
    };

    explicit FileHashJob(QObject *parent = nullptr);
    ~FileHashJob() override;

    void start(const QString &path, const QList<HashAlgorithm> &algorithms,
               const std::optional<QByteArray> &hmacKey);
    // Stops the running job; emits cancelled() when there was one.
    void cancel();
    bool isRunning() const { return m_watcher != nullptr; }
    // Per mille of the file hashed so far.
    int progress() const { return m_progress; }

signals:
    void progressChanged(int perMille);
    void finished(const QList<NamedDigest> &digests, qint64 size);
    void failed(const QString &message);
    void cancelled();

private:
    void stopWatching();

    QThreadPool m_pool;
    QPointer<QFutureWatcher<Outcome>> m_watcher;
    int m_progress = 0;
};

} // namespace dexaro
