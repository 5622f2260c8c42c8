/*
 * Runs a JSONPath query off the UI thread and turns its matches into a row filter for the tree.
 * run compiles the text on the spot and hands evaluate to a worker; when the watcher reports the
 * end, apply maps the found positions to nodes and installs this object as the filter.
 * m_generation ties the steps together: stopRunning raises it, so a result that carries an older
 * number is ignored.
 */
#include "ui/json_viewer/TreeQuery.h"

#include "core/regex/EcmaRegex.h"
#include "ui/json_viewer/GroupedCount.h"

#include <QtConcurrent/QtConcurrentRun>

namespace dexaro {

namespace {

// Runs on the worker, so it works only from its arguments and reports a failure through
// result.error. The total counts every match while the positions stop at the limit: 12000 matches
// give a total of 12000 and 10000 positions.
TreeQueryResult evaluate(const JsonValuePtr &document, const JsonPath &query,
                         const std::shared_ptr<RegexStopFlag> &stop, quint64 generation)
{
    TreeQueryResult result;
    result.generation = generation;
    try {
        const JsonPathResult selected = query.select(*document, stop.get());
        result.total = selected.size();
        const qsizetype shown = std::min<qsizetype>(selected.size(), TreeQuery::shownLimit);
        result.positions.reserve(shown);
        for (qsizetype i = 0; i < shown; ++i)
            result.positions.append(selected.position(i));
    } catch (const RegexStopped &) {
        // A newer query took over; this result is dropped unseen.
    } catch (const ToolException &e) {
        result.error = e.message();
    }
    return result;
}

} // namespace

TreeQuery::TreeQuery(JsonTreeState *state)
    : QObject(state)
    , m_state(state)
{
    connect(&m_watcher, &QFutureWatcher<TreeQueryResult>::finished, this, [this] {
        const QFuture<TreeQueryResult> future = m_watcher.future();
        // A future that ended without a result has nothing to read, so the count is checked before
        // result is called.
        if (future.resultCount() > 0 && future.result().generation == m_generation)
            apply(future.result());
    });
}

TreeQuery::~TreeQuery()
{
    // Owned by the state, which is going away too: only the worker is told.
    stopRunning();
}

void TreeQuery::stopRunning()
{
    // Raising the number also rejects a result that is finished but not yet delivered, which the
    // stop flag alone could not do.
    ++m_generation;
    if (m_stop)
        m_stop->request();
    // Only this reference goes; the worker's lambda holds its own, so the flag lives as long as
    // the run needs it.
    m_stop.reset();
    m_running = false;
}

void TreeQuery::run(const QString &text)
{
    stopRunning();
    JsonPath query;
    try {
        query = JsonPath::compile(text);
    } catch (const JsonPathException &e) {
        m_error = QStringLiteral("Invalid query: ") + e.message();
        m_total = -1;
        emit changed();
        return;
    }
    m_error.clear();
    m_running = true;
    m_stop = std::make_shared<RegexStopFlag>();
    const quint64 generation = m_generation;
    m_watcher.setFuture(QtConcurrent::run([document = m_state->document(), query, stop = m_stop, generation] {
        return evaluate(document, query, stop, generation);
    }));
    emit changed();
}

void TreeQuery::clear()
{
    stopRunning();
    m_error.clear();
    m_total = -1;
    m_selected.clear();
    m_kept.clear();
    m_state->setRowFilter(nullptr);
    emit changed();
}

void TreeQuery::apply(TreeQueryResult result)
{
    m_running = false;
    m_error = result.error;
    // An error makes the total -1, which takes the filter off below. A total of 0 keeps it on, and
    // shows then refuses every node.
    m_total = result.error.isEmpty() ? result.total : -1;
    m_selected.clear();
    m_kept.clear();
    TreeNode *first = nullptr;
    for (const QList<int> &position : std::as_const(result.positions)) {
        TreeNode *node = m_state->nodeAt(position);
        if (!node)
            continue;
        first = first ? first : node;
        m_selected.insert(node);
        // Ancestors open so every selected node has its row.
        for (TreeNode *at = node; at && !m_kept.contains(at); at = at->parent) {
            m_kept.insert(at);
            if (at != node)
                at->expanded = true;
        }
    }
    m_state->setRowFilter(m_total >= 0 ? this : nullptr);
    if (first)
        m_state->select(first, true);
    emit changed();
}

bool TreeQuery::shows(const TreeNode &node) const
{
    if (m_kept.contains(&node))
        return true;
    // Everything inside a selected node belongs to it.
    for (const TreeNode *at = node.parent; at; at = at->parent) {
        if (m_selected.contains(at))
            return true;
    }
    return false;
}

QString TreeQuery::statusText() const
{
    if (!m_error.isEmpty())
        return m_error;
    // Tested before the total, because m_total still holds the previous query's count while a new
    // one runs.
    if (m_running)
        return QStringLiteral("Querying…");
    if (m_total < 0)
        return QString();
    if (m_total == 0)
        return QStringLiteral("No matches");
    QString text =
        groupedCount(m_total) + (m_total == 1 ? QStringLiteral(" match") : QStringLiteral(" matches"));
    if (m_total > shownLimit)
        text += QStringLiteral(" (the first %1 are shown)").arg(groupedCount(shownLimit));
    return text;
}

} // namespace dexaro
