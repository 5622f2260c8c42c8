#pragma once

#include "core/json/JsonValue.h"
#include "core/json/path/JsonPath.h"
#include "ui/json_viewer/JsonTreeState.h"

#include <QFutureWatcher>
#include <QObject>
#include <QSet>

#include <memory>

namespace dexaro {

class RegexStopFlag;

// The positions a query selected, found on a worker.
struct TreeQueryResult
{
    qsizetype total = 0;
    QList<QList<int>> positions; // the first `shownLimit` of them
    QString error;               // a failure while evaluating (resources), or empty
    quint64 generation = 0;      // the run it belongs to
};

// A JSONPath query over the tree's document. While it holds a result the
// tree shows only the selected nodes, their ancestors and what lies inside
// them. The query is checked at once; it runs on a worker, and a newer
// query stops an older one.
class TreeQuery : public QObject, public TreeRowFilter
{
    Q_OBJECT
public:
    // Selected nodes beyond this are counted but not marked in the tree.
    static constexpr int shownLimit = 10000;

    // A child of `state`.
    explicit TreeQuery(JsonTreeState *state);
    ~TreeQuery() override;

    void run(const QString &query);
    void clear();

    bool isRunning() const { return m_running; }
    bool hasError() const { return !m_error.isEmpty(); }
    // "12 matches", "No matches", "Querying…", or "Invalid query: …".
    QString statusText() const;
    qsizetype total() const { return m_total; }
    bool isSelected(const TreeNode *node) const { return m_selected.contains(node); }

    bool shows(const TreeNode &node) const override;
    bool picks(const TreeNode &node) const override { return m_selected.contains(&node); }

signals:
    void changed();

private:
    void apply(TreeQueryResult result);
    void stopRunning();

    JsonTreeState *m_state;
    QFutureWatcher<TreeQueryResult> m_watcher;
    std::shared_ptr<RegexStopFlag> m_stop;
    quint64 m_generation = 0;
    bool m_running = false;
    QString m_error;
    qsizetype m_total = -1; // -1: no result
    QSet<const TreeNode *> m_selected;
    QSet<const TreeNode *> m_kept; // selected nodes and their ancestors
};

} // namespace dexaro
