/*
 * Answers searches through the finished signal. Small snapshots and empty patterns are answered
 * inside start, before it returns; larger ones are flattened and searched on the scan pool. Every
 * start or cancel raises the generation, and a watcher that carries an older one drops its result,
 * so a late worker cannot replace a newer answer.
 */
#include "ui/kit/editor/find/TextSearchRunner.h"
#include "ui/kit/editor/ScanPool.h"

#include "core/regex/EcmaRegex.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

namespace dexaro {

TextSearchRunner::TextSearchRunner(QObject *parent)
    : QObject(parent)
{}

TextSearchRunner::~TextSearchRunner()
{
    cancel();
}

void TextSearchRunner::cancel()
{
    ++m_generation;
    m_running = false;
    if (m_stop)
        m_stop->request();
    m_stop.reset();
}

void TextSearchRunner::start(const TextSnapshot &snapshot, const SearchQuery &query)
{
    cancel();
    const quint64 generation = m_generation;
    if (snapshot.length() < workerThreshold || query.pattern.isEmpty()) {
        const QString text = query.pattern.isEmpty() ? QString() : snapshot.toString();
        emit finished(TextSearch::findAll(text, query), text, query);
        return;
    }
    m_running = true;
    m_stop = std::make_shared<RegexStopFlag>();
    using Found = std::pair<SearchResult, QString>;
    auto *watcher = new QFutureWatcher<Found>(this);
    connect(watcher, &QFutureWatcher<Found>::finished, this, [this, watcher, generation, query] {
        watcher->deleteLater();
        if (generation != m_generation || watcher->future().resultCount() == 0)
            return;
        m_running = false;
        m_stop.reset();
        const Found found = watcher->future().result();
        emit finished(found.first, found.second, query);
    });
    // The worker shares ownership of the stop flag, because cancel lets go of m_stop while the
    // worker may still be reading it.
    watcher->setFuture(QtConcurrent::run(&scanPool(), [snapshot, query, stop = m_stop]() -> Found {
        const QString text = snapshot.toString();
        try {
            return {TextSearch::findAll(text, query, stop.get()), text};
        } catch (const RegexStopped &) {
            // This empty result is never taken for "no matches": the flag is raised only in
            // cancel, which has already changed the generation.
            return {};
        }
    }));
}

} // namespace dexaro
