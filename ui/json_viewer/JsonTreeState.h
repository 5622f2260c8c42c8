#pragma once

#include "core/json/JsonSearch.h"
#include "core/json/JsonValue.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <memory>
#include <span>
#include <vector>

namespace dexaro {

// One reached position of the tree. Children are created the first time
// they are asked for and kept. A fully opened document has one per JSON
// value, so the node is kept small: the key is read from the parent.
struct TreeNode
{
    const JsonValue *value = nullptr;
    TreeNode *parent = nullptr;
    std::unique_ptr<TreeNode[]> children; // value->childCount() nodes once created
    int index = 0;
    int depth = 0;
    int row = -1; // row in the last rebuild; checked against the rows before use
    bool expanded = false;
    bool container = false; // an object or array; kept here so walks need not read the value

    bool isContainer() const { return container; }
    // Members of objects have keys; items and the root do not.
    bool hasKey() const { return parent && parent->value->isObject(); }
    QStringView key() const;
    // "JSON" for the root, the key, or "[index]".
    QString label() const;
    QList<int> position() const;
    // The indices joined with "/", the root being the empty text.
    QString positionText() const;
};

// A document with its root's children already made. The viewer prepares it
// on the parse worker, so a root of hundreds of thousands of items does not
// have its nodes created on the UI thread when the tree opens. Only roots
// too large to open their children at start are prepared.
class TreeStart
{
public:
    explicit TreeStart(JsonValuePtr document);
    const JsonValuePtr &document() const { return m_document; }

private:
    friend class JsonTreeState;
    JsonValuePtr m_document;
    size_t m_nodeCount = 0;                     // every value in the document
    std::unique_ptr<TreeNode[]> m_rootChildren; // parents are set when taken
    std::vector<TreeNode *> m_rows;             // the rows, the root's place left empty
};

// Decides which nodes a filtered tree shows (a query's result, say).
class TreeRowFilter
{
public:
    virtual ~TreeRowFilter() = default;
    virtual bool shows(const TreeNode &node) const = 0;
    // Nodes the filter picked themselves (not only shown on their way).
    virtual bool picks(const TreeNode &node) const = 0;
};

// The matches of one search and where each sits, keyed by position text.
struct TreeSearchResult
{
    QString query;
    QList<JsonMatch> matches;
    QHash<QString, int> byPosition;

    static TreeSearchResult of(const JsonValue &document, const QString &trimmedQuery);
};

// The tree viewer's state for one document: expansion, the visible rows,
// the selection and the search. It lives on the UI thread; searches and
// "expand all" on large documents are spread so no step holds the window
// for more than a few milliseconds.
class JsonTreeState : public QObject
{
    Q_OBJECT
public:
    static constexpr int autoExpandLimit = 50;
    // Longest stretch of "expand all" work done before letting the window paint.
    static constexpr int defaultSliceMs = 5;

    explicit JsonTreeState(JsonValuePtr document, QObject *parent = nullptr);
    // Takes the prepared nodes of `start`; a second tree from it makes its own.
    explicit JsonTreeState(TreeStart &start, QObject *parent = nullptr);
    ~JsonTreeState() override;

    const JsonValuePtr &document() const { return m_document; }
    TreeNode *root() { return &m_root; }
    const std::vector<TreeNode *> &rows() const { return m_rows; }
    int rowOf(const TreeNode *node) const; // -1 when not visible

    std::span<TreeNode> childrenOf(TreeNode &node);
    // The child nodes of `parent`, made now (any thread).
    static std::unique_ptr<TreeNode[]> createChildren(TreeNode &parent);

    void toggle(TreeNode *node);
    void setExpanded(TreeNode *node, bool expanded);
    // Opens the whole document. On a large document the walk that creates
    // the nodes is spread over several turns of the event loop and the rows
    // change once, when it is done; any other change of expansion stops it.
    // Opening one node whose open descendants are many is spread the same way.
    void expandAll();
    bool isUpdatingRows() const { return m_rowsRun != nullptr; }
    // Milliseconds of walking per turn of the event loop; 0 walks one batch
    // of 1024 nodes per turn (tests use it to make the spreading certain).
    void setSliceBudget(int ms) { m_sliceMs = ms; }
    void collapseAll();
    // Opens every container above depth `level` (the root is depth 0) and
    // closes those at that depth, so rows down to `level` show. Spread over
    // turns of the event loop like expandAll.
    void expandToLevel(int level);
    void rebuild();
    // Only nodes the filter shows get rows; nothing shows every node.
    // Rebuilds the rows.
    void setRowFilter(const TreeRowFilter *filter);
    bool isFiltered() const { return m_filter != nullptr; }
    bool isPicked(const TreeNode *node) const { return m_filter && node && m_filter->picks(*node); }

    TreeNode *selected() const { return m_selected; }
    bool selectedBySearch() const { return m_selectedBySearch; }
    // Selects without search; with reveal every ancestor is opened.
    void select(TreeNode *node, bool reveal = false);
    void clearSelection();

    // Keyboard rules of the tree list; false when the key is not handled.
    bool moveDown();
    bool moveUp();
    bool moveRight();
    bool moveLeft();
    bool toggleSelected();

    // Search at once, on this thread.
    void search(const QString &trimmedQuery);
    // Search on a worker thread; the result is applied when it arrives,
    // unless another search or a clear came first.
    void startSearch(const QString &trimmedQuery);
    bool isSearching() const;
    // Drops the result of a search still running on the worker.
    void dropRunningSearch() { ++m_searchGeneration; }
    void clearSearch();
    const QList<JsonMatch> &matches() const { return m_matches; }
    // The query of the last search, for highlighting.
    const QString &query() const { return m_query; }
    int currentMatch() const { return m_current; }
    void goToMatch(int k);
    const JsonMatch *matchOf(const TreeNode *node) const;
    bool isCurrentMatch(const TreeNode *node) const;
    // "No matches", "2 of 14", "1 of 10000+ · in key".
    QString counterText() const;
    TreeNode *nodeAt(const QList<int> &position);

signals:
    // Rows, expansion or search changed.
    void rowsChanged();
    // A search or "expand all" started or ended.
    void workingChanged();
    // The selection changed; `reveal` asks the list to centre the row.
    void selectionChanged(bool reveal);

private:
    // The rows under one node, collected a slice at a time.
    struct RowsRun
    {
        TreeNode *anchor = nullptr;
        bool openAll = false;            // open every container on the way
        int openDepth = -1;              // when set: open exactly the containers above this depth
        bool spread = false;             // went on past its first slice
        bool placing = false;            // walked; the rows are placed on the next turn
        std::vector<TreeNode *> pending; // nodes still to visit, the next one last
        std::vector<TreeNode *> rows;    // nodes visited, in pre-order
    };

    void startRowsRun(TreeNode *anchor, bool openAll, int openDepth = -1);
    void continueRowsRun(bool toTheEnd = false);
    void finishRowsRun();
    // Completes a pending opening, or stops "expand all", before another change.
    void settleRowsRun();
    void dropRowsRun();
    // Adds the rows under an open node, in pre-order, to `out`.
    void collectVisible(TreeNode &node, std::vector<TreeNode *> &out);
    // Shows or hides the rows under `node` after its expansion changed.
    void showChildrenOf(TreeNode *node);
    void hideChildrenOf(TreeNode *node);
    void renumberFrom(size_t first);

    bool shows(const TreeNode &node) const { return !m_filter || m_filter->shows(node); }
    void applySearch(TreeSearchResult result);
    void setUp();
    void openAtStart();

    JsonValuePtr m_document;
    TreeNode m_root;
    std::vector<TreeNode *> m_rows;
    TreeNode *m_selected = nullptr;
    bool m_selectedBySearch = false;
    QList<JsonMatch> m_matches;
    QHash<QString, int> m_matchByPosition;
    int m_current = -1;
    QString m_query;
    std::unique_ptr<RowsRun> m_rowsRun;
    QTimer m_rowsTimer;
    int m_sliceMs = defaultSliceMs;
    size_t m_nodeCount = 0; // known when the document was prepared; 0 otherwise
    const TreeRowFilter *m_filter = nullptr;
    QFutureWatcher<TreeSearchResult> m_searchWatcher;
    quint64 m_searchGeneration = 0; // bumped by every search and clear
    quint64 m_runningSearch = 0;    // the generation the worker's search belongs to
};

// "key", "value" or "key and value".
QString matchPlace(const JsonMatch &match);

} // namespace dexaro
