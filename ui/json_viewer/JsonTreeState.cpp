/*
 * Holds the nodes of one document, the flat list of visible rows, the selection and the search
 * matches. Nodes are created one level at a time when first needed and stay at the same address,
 * so rows, parents and the selection can point at them. Opening a node starts a rows run, a walk
 * that collects rows in time slices and places them all at the end; other changes first settle or
 * drop that run. Searches may run on a worker, and a generation number decides whether their
 * result still counts. Listeners follow through rowsChanged, selectionChanged and workingChanged.
 */
#include "ui/json_viewer/JsonTreeState.h"

#include "ui/json_viewer/GroupedCount.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace dexaro {

// Returns a view into the document's own key, so it is valid only as long as the document is.
QStringView TreeNode::key() const
{
    return hasKey() ? parent->value->asObject()->entries()[size_t(index)].key : QStringView();
}

QString TreeNode::label() const
{
    if (hasKey())
        return key().toString();
    if (!parent)
        return QStringLiteral("JSON");
    return QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

// Walks up to the root and puts each index in front. The first child of the root's third child
// gives {2, 0}, and the root itself gives an empty list.
QList<int> TreeNode::position() const
{
    QList<int> result;
    for (const TreeNode *node = this; node->parent; node = node->parent)
        result.prepend(node->index);
    return result;
}

// Gives "2/0" for position {2, 0}. TreeSearchResult::of builds its keys in the same form, and
// matchOf finds a node only while the two agree.
QString TreeNode::positionText() const
{
    QStringList parts;
    for (int index : position())
        parts.append(QString::number(index));
    return parts.join(QLatin1Char('/'));
}

QString matchPlace(const JsonMatch &match)
{
    if (match.inKey && match.inValue)
        return QStringLiteral("key and value");
    return match.inKey ? QStringLiteral("key") : QStringLiteral("value");
}

// Uses nothing but its arguments, so it can run on a worker. The map leads from a position text to
// an index in the match list, which spares the paint a search through all matches.
TreeSearchResult TreeSearchResult::of(const JsonValue &document, const QString &trimmedQuery)
{
    TreeSearchResult result;
    result.query = trimmedQuery;
    result.matches = JsonSearch::find(document, trimmedQuery);
    result.byPosition.reserve(result.matches.size());
    for (int i = 0; i < result.matches.size(); ++i) {
        QStringList parts;
        for (int index : result.matches[i].path)
            parts.append(QString::number(index));
        result.byPosition.insert(parts.join(QLatin1Char('/')), i);
    }
    return result;
}

TreeStart::TreeStart(JsonValuePtr document)
    : m_document(std::move(document))
{
    // Known ahead, "expand all" reserves its rows at once instead of growing them.
    std::vector<const JsonValue *> stack{m_document.get()};
    // Containers are counted when they leave the stack, other values right away. For {"a": 1, "b":
    // [2, 3]} that gives the root, a, b and two items: 5.
    while (!stack.empty()) {
        const JsonValue *value = stack.back();
        stack.pop_back();
        ++m_nodeCount;
        for (qsizetype i = 0; i < value->childCount(); ++i) {
            if (value->child(i).isContainer())
                stack.push_back(&value->child(i));
            else
                ++m_nodeCount;
        }
    }
    const qsizetype count = m_document->childCount();
    // A small root is left to openAtStart, which may open some of its children too. The missing
    // child array tells the tree that nothing was prepared.
    if (count <= JsonTreeState::autoExpandLimit)
        return;
    // This root lives only in the constructor, so the children's parent pointers must not be
    // followed until a tree has set them to its own root.
    TreeNode root;
    root.value = m_document.get();
    root.container = true;
    m_rootChildren = JsonTreeState::createChildren(root);
    m_rows.reserve(size_t(count) + 1);
    // Row 0 is kept free for the root of the tree that takes these rows over.
    m_rows.push_back(nullptr);
    for (qsizetype i = 0; i < count; ++i) {
        m_rootChildren[size_t(i)].row = int(i) + 1;
        m_rows.push_back(&m_rootChildren[size_t(i)]);
    }
}

JsonTreeState::JsonTreeState(JsonValuePtr document, QObject *parent)
    : QObject(parent)
    , m_document(std::move(document))
{
    setUp();
    openAtStart();
}

// Shares the document with the start, so the value pointers in the prepared nodes stay valid.
JsonTreeState::JsonTreeState(TreeStart &start, QObject *parent)
    : QObject(parent)
    , m_document(start.m_document)
    , m_nodeCount(start.m_nodeCount)
{
    setUp();
    if (!start.m_rootChildren) {
        openAtStart(); // nothing was prepared, or another tree took it
        return;
    }
    // Moving the array changes its owner but not the addresses of its nodes, so the prepared rows
    // still point at the right ones. It also leaves the start empty for a second tree.
    m_root.children = std::move(start.m_rootChildren);
    m_rows = std::move(start.m_rows);
    m_rows[0] = &m_root;
    m_root.row = 0;
    for (TreeNode *child : std::span(m_rows).subspan(1))
        child->parent = &m_root;
}

// Sets the open flags first and then builds the rows once. No rows run is used here, so the rows
// are ready when the constructor returns.
void JsonTreeState::openAtStart()
{
    // A small root also opens its small containers, so two levels show at once.
    if (m_root.value->childCount() <= autoExpandLimit) {
        for (TreeNode &child : childrenOf(m_root)) {
            if (child.isContainer() && child.value->childCount() <= autoExpandLimit)
                child.expanded = true;
        }
    }
    rebuild();
}

void JsonTreeState::setUp()
{
    // With an interval of 0 the next slice runs on a later turn of the event loop, which lets
    // input and paints in between.
    m_rowsTimer.setSingleShot(true);
    m_rowsTimer.setInterval(0);
    connect(&m_rowsTimer, &QTimer::timeout, this, [this] { continueRowsRun(); });
    connect(&m_searchWatcher, &QFutureWatcher<TreeSearchResult>::finished, this, [this] {
        const QFuture<TreeSearchResult> future = m_searchWatcher.future();
        // The numbers differ once a newer search or a clear has come; the late result is then
        // dropped, but listeners still hear that the work has ended.
        if (m_runningSearch == m_searchGeneration && future.resultCount() > 0)
            applySearch(future.result());
        emit workingChanged();
    });
    m_root.value = m_document.get();
    m_root.container = m_root.value->isContainer();
    m_root.expanded = true;
    m_selected = &m_root;
}

JsonTreeState::~JsonTreeState()
{
    // A fully opened large document has a million nodes; freeing them is
    // left to a worker so closing the tree does not hold the window.
    if (m_root.children) {
        // The task holds the document as well, so the values outlive the nodes that point into
        // them.
        QThreadPool::globalInstance()->start(
            [children = m_root.children.release(), document = m_document] { delete[] children; });
    }
}

// Builds one level and leaves storing it to the caller. The children keep the parent's address, so
// the parent must not move unless their pointers are set again.
std::unique_ptr<TreeNode[]> JsonTreeState::createChildren(TreeNode &parent)
{
    const size_t count = size_t(parent.value->childCount());
    auto children = std::make_unique<TreeNode[]>(count);
    const JsonObject *object = parent.value->asObject();
    const JsonArray *array = parent.value->asArray();
    for (size_t i = 0; i < count; ++i) {
        TreeNode &child = children[i];
        child.index = int(i);
        child.depth = parent.depth + 1;
        child.parent = &parent;
        child.value = object ? object->entries()[i].value : array->items()[i];
        child.container = child.value->isContainer();
    }
    return children;
}

// Creates the children on the first call and returns the same array later, so node pointers and
// open flags survive closing and opening. A node without children gives an empty span.
std::span<TreeNode> JsonTreeState::childrenOf(TreeNode &node)
{
    const size_t count = size_t(node.value->childCount());
    if (!node.children && count > 0)
        node.children = createChildren(node);
    return {node.children.get(), node.children ? count : 0};
}

void JsonTreeState::collectVisible(TreeNode &node, std::vector<TreeNode *> &out)
{
    // Pre-order over expanded nodes with an explicit stack.
    std::vector<std::pair<TreeNode *, size_t>> stack;
    if (node.expanded && node.isContainer())
        stack.emplace_back(&node, 0);
    while (!stack.empty()) {
        // Both names refer into the stack, so they must not be used after the emplace_back below,
        // which may move its contents.
        auto &[parent, next] = stack.back();
        const std::span<TreeNode> children = childrenOf(*parent);
        if (next == children.size()) {
            stack.pop_back();
            continue;
        }
        TreeNode *child = &children[next++];
        // A child that is not shown takes its whole subtree with it, as it is not put on the
        // stack.
        if (!shows(*child))
            continue;
        out.push_back(child);
        if (child->expanded && child->isContainer() && child->value->childCount() > 0)
            stack.emplace_back(child, 0);
    }
}

// Each node knows its row so that rowOf needs no search. Any insertion or removal must renumber
// the rows behind it.
void JsonTreeState::renumberFrom(size_t first)
{
    for (size_t i = first; i < m_rows.size(); ++i)
        m_rows[i]->row = int(i);
}

void JsonTreeState::rebuild()
{
    // A run still going would later place rows collected from the older state over the new ones.
    dropRowsRun();
    m_rows.clear();
    m_rows.push_back(&m_root);
    collectVisible(m_root, m_rows);
    renumberFrom(0);
    emit rowsChanged();
}

// Keeps only the pointer, so the filter must live as long as it is set here. The open flags stay
// as they are.
void JsonTreeState::setRowFilter(const TreeRowFilter *filter)
{
    m_filter = filter;
    rebuild();
}

void JsonTreeState::showChildrenOf(TreeNode *node)
{
    // A node without a row lies out of sight. Its open flag is enough, as its children are
    // collected once it comes into view.
    if (rowOf(node) < 0) {
        emit rowsChanged();
        return;
    }
    startRowsRun(node, false);
}

void JsonTreeState::hideChildrenOf(TreeNode *node)
{
    const int row = rowOf(node);
    if (row >= 0) {
        // The rows under a node are those after it that lie deeper.
        size_t end = size_t(row) + 1;
        while (end < m_rows.size() && m_rows[end]->depth > node->depth)
            ++end;
        // Rows are in pre-order, so the subtree is one block. For a node at row 4 with depth 1,
        // followed by depths 2, 3, 2 and 1, rows 5 to 7 go and row 8 moves up to 5.
        m_rows.erase(m_rows.begin() + row + 1, m_rows.begin() + qsizetype(end));
        renumberFrom(size_t(row) + 1);
    }
    emit rowsChanged();
}

// Nodes that were hidden keep their old row number, so the number counts only if that row still
// holds this very node.
int JsonTreeState::rowOf(const TreeNode *node) const
{
    if (!node || node->row < 0 || size_t(node->row) >= m_rows.size() || m_rows[size_t(node->row)] != node)
        return -1;
    return node->row;
}

void JsonTreeState::toggle(TreeNode *node)
{
    if (node && node->isContainer())
        setExpanded(node, !node->expanded);
}

void JsonTreeState::setExpanded(TreeNode *node, bool expanded)
{
    if (!node || !node->isContainer() || node->expanded == expanded)
        return;
    // Settled before the flag changes, because a walk in progress reads the open flags and its
    // rows must match them.
    settleRowsRun();
    node->expanded = expanded;
    if (expanded)
        showChildrenOf(node);
    else
        hideChildrenOf(node);
}

void JsonTreeState::expandAll()
{
    dropRowsRun();
    startRowsRun(&m_root, true);
}

// Level 1 shows only the root's children. Level 2 also opens containers at depth 1, so rows down
// to depth 2 appear; anything below 1 is treated as 1.
void JsonTreeState::expandToLevel(int level)
{
    dropRowsRun();
    startRowsRun(&m_root, false, std::max(level, 1));
}

// Starts a walk below the anchor, which must have a row. An openDepth of 0 or more decides by
// depth; otherwise openAll or the nodes' own flags decide.
void JsonTreeState::startRowsRun(TreeNode *anchor, bool openAll, int openDepth)
{
    m_rowsRun = std::make_unique<RowsRun>();
    RowsRun &run = *m_rowsRun;
    run.anchor = anchor;
    run.openAll = openAll;
    run.openDepth = openDepth;
    // Below the root the walk's rows become all the rows: start them with the root.
    if (anchor == &m_root) {
        // Reserved, not touched: the pages are only used as rows arrive. The
        // rows' old capacity is a good guess when the root opens again.
        run.rows.reserve(std::max(openAll ? m_nodeCount : 0, m_rows.capacity()));
        run.rows.push_back(&m_root);
    }
    const std::span<TreeNode> children = childrenOf(*anchor);
    // Pushed in reverse, so the first child is popped first and the rows come out in document
    // order.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (shows(*child))
            run.pending.push_back(&*child);
    }
    continueRowsRun();
    // The first slice has run inside this call and small trees are already done. Only a run that
    // is still there is announced as work.
    if (m_rowsRun)
        emit workingChanged();
}

void JsonTreeState::continueRowsRun(bool toTheEnd)
{
    RowsRun &run = *m_rowsRun;
    QElapsedTimer slice;
    slice.start();
    // A pre-order walk below the anchor that descends into open nodes, or
    // into every container when opening everything (creating their nodes).
    for (int steps = 1; !run.pending.empty(); ++steps) {
        TreeNode *node = run.pending.back();
        run.pending.pop_back();
        run.rows.push_back(node);
        // The walk reads the open flags but does not set them. That is left to finishRowsRun, so a
        // run dropped halfway leaves the tree as it was.
        const bool open = run.openDepth >= 0 ? node->depth < run.openDepth : run.openAll || node->expanded;
        if (node->isContainer() && open) {
            const std::span<TreeNode> children = childrenOf(*node);
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                if (shows(*child))
                    run.pending.push_back(&*child);
            }
        }
        // The clock is read only every 1024 nodes to keep it cheap next to the walk itself.
        if (!toTheEnd && steps % 1024 == 0 && slice.elapsed() >= m_sliceMs) {
            run.spread = true;
            m_rowsTimer.start();
            return;
        }
    }
    // Placing a million rows takes a few milliseconds more: give it a turn of its own.
    if (!toTheEnd && run.spread && !run.placing && slice.elapsed() >= m_sliceMs / 2) {
        // Set so that the placing gets just one turn of its own; the next call finds nothing
        // pending and goes on to finish.
        run.placing = true;
        m_rowsTimer.start();
        return;
    }
    finishRowsRun();
}

void JsonTreeState::finishRowsRun()
{
    // Taken out of the member first, so listeners to the signals below see no run and may start
    // another.
    const std::unique_ptr<RowsRun> run = std::move(m_rowsRun);
    // A run finished early may still have a slice waiting, which would fire with no run to
    // continue.
    m_rowsTimer.stop();
    if (run->openAll)
        run->anchor->expanded = true;
    const bool belowRoot = run->anchor == &m_root;
    // Rows that were shown under the anchor are replaced; those after stay.
    const size_t first = size_t(rowOf(run->anchor)) + 1;
    // Below the root, the collected rows begin with the root itself, which is not counted as
    // walked. The root and 3 children give 3 walked nodes for rows 1 to 3.
    const size_t walked = run->rows.size() - (belowRoot ? 1 : 0);
    for (size_t i = 0; i < walked; ++i) {
        TreeNode *node = run->rows[belowRoot ? i + 1 : i];
        node->row = int(first + i);
        if (run->openAll && node->isContainer())
            node->expanded = true;
        // Deeper nodes keep their own state, for when their parent opens again.
        if (run->openDepth >= 0 && node->isContainer())
            node->expanded = node->depth < run->openDepth;
    }
    if (belowRoot) {
        // The walk holds every row here, so swapping replaces them all without a copy, and the old
        // ones are freed with the run.
        m_rows.swap(run->rows);
    } else {
        size_t end = first;
        while (end < m_rows.size() && m_rows[end]->depth > run->anchor->depth)
            ++end;
        m_rows.erase(m_rows.begin() + qsizetype(first), m_rows.begin() + qsizetype(end));
        m_rows.insert(m_rows.begin() + qsizetype(first), run->rows.begin(), run->rows.end());
        // The walked rows got their numbers in the loop above. With the anchor at row 4 and 3
        // walked rows, only row 8 and those after it need new ones.
        renumberFrom(first + walked);
    }
    emit rowsChanged();
    // Matches the signal from startRowsRun, which is sent only when the run outlasted its first
    // slice.
    if (run->spread)
        emit workingChanged();
}

// Leaves no run behind, so the caller can rely on the rows and open flags agreeing.
void JsonTreeState::settleRowsRun()
{
    if (!m_rowsRun)
        return;
    // An opened node must show its rows before anything else changes;
    // "expand all" (or to a level) has changed nothing yet and simply stops.
    if (m_rowsRun->openAll || m_rowsRun->openDepth >= 0)
        dropRowsRun();
    else
        continueRowsRun(true);
}

void JsonTreeState::dropRowsRun()
{
    if (!m_rowsRun)
        return;
    // Nodes created so far stay; nothing else changed yet.
    m_rowsTimer.stop();
    m_rowsRun.reset();
    emit workingChanged();
}

void JsonTreeState::collapseAll()
{
    dropRowsRun();
    // Only nodes that were ever created can be open.
    std::vector<TreeNode *> stack{&m_root};
    while (!stack.empty()) {
        TreeNode *node = stack.back();
        stack.pop_back();
        node->expanded = false;
        // Nodes not created yet are skipped rather than made just to be closed.
        if (node->children) {
            for (TreeNode &child : std::span(node->children.get(), size_t(node->value->childCount())))
                stack.push_back(&child);
        }
    }
    // The root stays open, so its children remain in sight after collapsing.
    m_root.expanded = true;
    rebuild();
}

// Without reveal the node is selected even if it has no row. With reveal its closed ancestors are
// opened first, so a node that passes the filter has its row by the time selectionChanged is sent.
void JsonTreeState::select(TreeNode *node, bool reveal)
{
    m_selected = node;
    m_selectedBySearch = false;
    if (reveal && node) {
        // The node must have its row now, so pending rows are placed first.
        settleRowsRun();
        // Opening the topmost closed ancestor shows the whole chain below it.
        TreeNode *topmostClosed = nullptr;
        // The loop goes upwards, so the last closed ancestor it meets is the topmost. All flags
        // are set before the walk, so one run shows the whole chain.
        for (TreeNode *ancestor = node->parent; ancestor; ancestor = ancestor->parent) {
            if (!ancestor->expanded)
                topmostClosed = ancestor;
            ancestor->expanded = true;
        }
        if (topmostClosed) {
            showChildrenOf(topmostClosed);
            // Finishes the run at once, even a long one, since listeners look up the row after the
            // signal.
            settleRowsRun();
        }
    }
    emit selectionChanged(reveal);
}

void JsonTreeState::clearSelection()
{
    m_selected = nullptr;
    m_selectedBySearch = false;
    emit selectionChanged(false);
}

// Returns false on the last row or when the selection has no row, so the list can pass the key on.
bool JsonTreeState::moveDown()
{
    const int row = rowOf(m_selected);
    if (row < 0 || row + 1 >= int(m_rows.size()))
        return false;
    select(m_rows[size_t(row) + 1]);
    return true;
}

bool JsonTreeState::moveUp()
{
    const int row = rowOf(m_selected);
    if (row <= 0)
        return false;
    select(m_rows[size_t(row) - 1]);
    return true;
}

// A closed container opens first, and the next press goes to its first child. An open but empty
// one changes nothing, yet the key counts as used.
bool JsonTreeState::moveRight()
{
    if (!m_selected || !m_selected->isContainer())
        return false;
    if (!m_selected->expanded) {
        setExpanded(m_selected, true);
        return true;
    }
    const std::span<TreeNode> children = childrenOf(*m_selected);
    if (!children.empty())
        select(&children.front());
    return true;
}

bool JsonTreeState::moveLeft()
{
    if (!m_selected)
        return false;
    // The root is left out, so this key does not close it. On the root the method changes nothing
    // and still returns true.
    if (m_selected->isContainer() && m_selected->expanded && m_selected->parent) {
        setExpanded(m_selected, false);
        return true;
    }
    if (m_selected->parent)
        select(m_selected->parent);
    return true;
}

bool JsonTreeState::toggleSelected()
{
    if (!m_selected)
        return false;
    toggle(m_selected);
    return true;
}

// Searches on the calling thread. Raising the generation makes the result of a worker still
// running outdated.
void JsonTreeState::search(const QString &trimmedQuery)
{
    ++m_searchGeneration;
    applySearch(TreeSearchResult::of(*m_document, trimmedQuery));
}

void JsonTreeState::startSearch(const QString &trimmedQuery)
{
    m_runningSearch = ++m_searchGeneration;
    // The document is immutable and shared, so the worker may read it while
    // the tree goes on; a result that arrives after a newer change is dropped.
    m_searchWatcher.setFuture(QtConcurrent::run(
        [document = m_document, trimmedQuery] { return TreeSearchResult::of(*document, trimmedQuery); }));
    emit workingChanged();
}

bool JsonTreeState::isSearching() const
{
    // A worker whose search was replaced or cleared may still run, but it no longer counts as
    // searching.
    return m_runningSearch == m_searchGeneration && m_searchWatcher.isRunning();
}

void JsonTreeState::applySearch(TreeSearchResult result)
{
    m_query = std::move(result.query);
    m_matches = std::move(result.matches);
    m_matchByPosition = std::move(result.byPosition);
    m_current = -1;
    if (m_matches.isEmpty()) {
        // Only a selection made by the search is dropped; one the user made stays when nothing
        // matches.
        if (m_selectedBySearch)
            clearSelection();
        emit rowsChanged();
    } else {
        goToMatch(0);
    }
}

void JsonTreeState::clearSearch()
{
    ++m_searchGeneration;
    m_query.clear();
    m_matches.clear();
    m_matchByPosition.clear();
    m_current = -1;
    if (m_selectedBySearch)
        clearSelection();
    emit rowsChanged();
}

// Creates nodes only along the path and does not open them. An index outside a node's children
// gives null.
TreeNode *JsonTreeState::nodeAt(const QList<int> &position)
{
    TreeNode *node = &m_root;
    for (int index : position) {
        const std::span<TreeNode> children = childrenOf(*node);
        if (index < 0 || size_t(index) >= children.size())
            return nullptr;
        node = &children[size_t(index)];
    }
    return node;
}

void JsonTreeState::goToMatch(int k)
{
    if (m_matches.isEmpty())
        return;
    const int count = int(m_matches.size());
    // Wraps at both ends: with 5 matches, -1 becomes 4 and 5 becomes 0. The added count is needed
    // because the remainder of a negative number is negative in C++.
    m_current = ((k % count) + count) % count;
    TreeNode *node = nodeAt(m_matches[m_current].path);
    select(node, true);
    // Set after select, which clears it for every selection.
    m_selectedBySearch = true;
    emit rowsChanged();
}

// The pointer leads into the match list, so it must not be kept beyond the next search or clear.
const JsonMatch *JsonTreeState::matchOf(const TreeNode *node) const
{
    if (m_matches.isEmpty() || !node)
        return nullptr;
    const auto found = m_matchByPosition.constFind(node->positionText());
    return found == m_matchByPosition.cend() ? nullptr : &m_matches[*found];
}

bool JsonTreeState::isCurrentMatch(const TreeNode *node) const
{
    return m_current >= 0 && node && node->position() == m_matches[m_current].path;
}

// Counts from 1 for the reader, as in "3 of 12 · in key". The plus sign appears once the matches
// reach JsonSearch::maxMatches.
QString JsonTreeState::counterText() const
{
    if (m_matches.isEmpty())
        return QStringLiteral("No matches");
    QString text =
        QStringLiteral("%1 of %2").arg(groupedCount(m_current + 1), groupedCount(m_matches.size()));
    if (m_matches.size() >= JsonSearch::maxMatches)
        text += QLatin1Char('+');
    if (m_current >= 0)
        text += QStringLiteral(" · in ") + matchPlace(m_matches[m_current]);
    return text;
}

} // namespace dexaro
