#include "ui/kit/editor/find/TextSearchRunner.h"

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

void TextSearchRunner::start(const QString &text, const SearchQuery &query)
{
    cancel();
    const quint64 generation = m_generation;
    if (text.size() < workerThreshold || query.pattern.isEmpty()) {
        emit finished(TextSearch::findAll(text, query), text, query);
        return;
    }
    m_running = true;
    m_stop = std::make_shared<RegexStopFlag>();
    auto *watcher = new QFutureWatcher<SearchResult>(this);
    connect(watcher, &QFutureWatcher<SearchResult>::finished, this, [this, watcher, generation, text, query] {
        watcher->deleteLater();
        if (generation != m_generation || watcher->future().resultCount() == 0)
            return;
        m_running = false;
        m_stop.reset();
        emit finished(watcher->future().result(), text, query);
    });
    watcher->setFuture(QtConcurrent::run([text, query, stop = m_stop]() -> SearchResult {
        try {
            return TextSearch::findAll(text, query, stop.get());
        } catch (const RegexStopped &) {
            return {};
        }
    }));
}

} // namespace dexaro
