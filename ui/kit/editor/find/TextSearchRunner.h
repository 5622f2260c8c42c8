#pragma once

#include "ui/kit/editor/document/TextSnapshot.h"
#include "ui/kit/editor/find/TextSearch.h"

#include <QObject>
#include <QString>

#include <memory>

namespace dexaro {

class RegexStopFlag;

// Runs searches for the find bar: small texts at once, large ones on a
// worker thread that a newer search stops. Only the newest result is
// reported.
class TextSearchRunner : public QObject
{
    Q_OBJECT
public:
    // From this many code units a search runs on a worker thread.
    static constexpr qsizetype workerThreshold = 200000;

    explicit TextSearchRunner(QObject *parent = nullptr);
    ~TextSearchRunner() override;

    // Searches the text of `snapshot` (flattened on the worker for a large
    // text, so the UI thread never copies it); the flat text comes back
    // with the result.
    void start(const TextSnapshot &snapshot, const SearchQuery &query);
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void finished(const dexaro::SearchResult &result, const QString &text, const dexaro::SearchQuery &query);

private:
    quint64 m_generation = 0;
    bool m_running = false;
    std::shared_ptr<RegexStopFlag> m_stop;
};

} // namespace dexaro
