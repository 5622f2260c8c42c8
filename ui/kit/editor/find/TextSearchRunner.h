#pragma once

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

    // `text` is the snapshot searched; it comes back with the result so the
    // caller can tell which text the matches belong to.
    void start(const QString &text, const SearchQuery &query);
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
