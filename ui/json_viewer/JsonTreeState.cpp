#include "ui/json_viewer/JsonTreeState.h"

#include <QLocale>

#include <algorithm>

namespace dexaro {

QString TreeNode::label() const
{
    if (hasKey)
        return key.toString();
    if (!parent)
        return QStringLiteral("JSON");
    return QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

QList<int> TreeNode::position() const
{
    QList<int> result;
    for (const TreeNode *node = this; node->parent; node = node->parent)
        result.prepend(node->index);
    return result;
}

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

JsonTreeState::JsonTreeState(JsonValuePtr document, QObject *parent)
    : QObject(parent)
    , m_document(std::move(document))
{
    m_root.value = m_document.get();
    m_root.expanded = true;
    // A small root also opens its small containers, so two levels show at once.
    if (m_root.value->childCount() <= autoExpandLimit) {
        for (TreeNode &child : childrenOf(m_root)) {
            if (child.isContainer() && child.value->childCount() <= autoExpandLimit)
                child.expanded = true;
        }
    }
    rebuild();
    m_selected = &m_root;
}

std::vector<TreeNode> &JsonTreeState::childrenOf(TreeNode &node)
{
    if (!node.children) {
        node.children = std::make_unique<std::vector<TreeNode>>();
        const qsizetype count = node.value->childCount();
        node.children->resize(size_t(count));
        const JsonObject *object = node.value->asObject();
        for (qsizetype i = 0; i < count; ++i) {
            TreeNode &child = (*node.children)[size_t(i)];
            child.index = int(i);
            child.depth = node.depth + 1;
            child.parent = &node;
            if (object) {
                child.hasKey = true;
                child.key = object->entries()[size_t(i)].key;
                child.value = object->entries()[size_t(i)].value;
            } else {
                child.value = &node.value->asArray()->at(i);
            }
        }
    }
    return *node.children;
}

void JsonTreeState::rebuild()
{
    m_rows.clear();
    // Pre-order over expanded nodes with an explicit stack.
    std::vector<std::pair<TreeNode *, size_t>> stack;
    m_rows.push_back(&m_root);
    if (m_root.expanded && m_root.isContainer())
        stack.emplace_back(&m_root, 0);
    while (!stack.empty()) {
        auto &[node, next] = stack.back();
        std::vector<TreeNode> &children = childrenOf(*node);
        if (next == children.size()) {
            stack.pop_back();
            continue;
        }
        TreeNode *child = &children[next++];
        m_rows.push_back(child);
        if (child->expanded && child->isContainer() && child->value->childCount() > 0)
            stack.emplace_back(child, 0);
    }
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i]->row = int(i);
    emit rowsChanged();
}

int JsonTreeState::rowOf(const TreeNode *node) const
{
    if (!node || node->row < 0 || size_t(node->row) >= m_rows.size() || m_rows[size_t(node->row)] != node)
        return -1;
    return node->row;
}

void JsonTreeState::toggle(TreeNode *node)
{
    if (!node || !node->isContainer())
        return;
    node->expanded = !node->expanded;
    rebuild();
}

void JsonTreeState::setExpanded(TreeNode *node, bool expanded)
{
    if (!node || !node->isContainer() || node->expanded == expanded)
        return;
    node->expanded = expanded;
    rebuild();
}

void JsonTreeState::expandAll()
{
    std::vector<TreeNode *> stack{&m_root};
    while (!stack.empty()) {
        TreeNode *node = stack.back();
        stack.pop_back();
        if (!node->isContainer())
            continue;
        node->expanded = true;
        for (TreeNode &child : childrenOf(*node)) {
            if (child.isContainer())
                stack.push_back(&child);
        }
    }
    rebuild();
}

void JsonTreeState::collapseAll()
{
    // Only nodes that were ever created can be open.
    std::vector<TreeNode *> stack{&m_root};
    while (!stack.empty()) {
        TreeNode *node = stack.back();
        stack.pop_back();
        node->expanded = false;
        if (node->children) {
            for (TreeNode &child : *node->children)
                stack.push_back(&child);
        }
    }
    m_root.expanded = true;
    rebuild();
}

void JsonTreeState::select(TreeNode *node, bool reveal)
{
    m_selected = node;
    m_selectedBySearch = false;
    if (reveal && node) {
        bool opened = false;
        for (TreeNode *ancestor = node->parent; ancestor; ancestor = ancestor->parent) {
            opened = opened || !ancestor->expanded;
            ancestor->expanded = true;
        }
        if (opened)
            rebuild();
    }
    emit selectionChanged(reveal);
}

void JsonTreeState::clearSelection()
{
    m_selected = nullptr;
    m_selectedBySearch = false;
    emit selectionChanged(false);
}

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

bool JsonTreeState::moveRight()
{
    if (!m_selected || !m_selected->isContainer())
        return false;
    if (!m_selected->expanded) {
        setExpanded(m_selected, true);
        return true;
    }
    std::vector<TreeNode> &children = childrenOf(*m_selected);
    if (!children.empty())
        select(&children.front());
    return true;
}

bool JsonTreeState::moveLeft()
{
    if (!m_selected)
        return false;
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

void JsonTreeState::search(const QString &trimmedQuery)
{
    m_query = trimmedQuery;
    m_matches = JsonSearch::find(*m_document, trimmedQuery);
    m_matchByPosition.clear();
    for (int i = 0; i < m_matches.size(); ++i) {
        QStringList parts;
        for (int index : m_matches[i].path)
            parts.append(QString::number(index));
        m_matchByPosition.insert(parts.join(QLatin1Char('/')), i);
    }
    m_current = -1;
    if (m_matches.isEmpty()) {
        if (m_selectedBySearch)
            clearSelection();
        emit rowsChanged();
    } else {
        goToMatch(0);
    }
}

void JsonTreeState::clearSearch()
{
    m_query.clear();
    m_matches.clear();
    m_matchByPosition.clear();
    m_current = -1;
    if (m_selectedBySearch)
        clearSelection();
    emit rowsChanged();
}

TreeNode *JsonTreeState::nodeAt(const QList<int> &position)
{
    TreeNode *node = &m_root;
    for (int index : position) {
        std::vector<TreeNode> &children = childrenOf(*node);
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
    m_current = ((k % count) + count) % count;
    TreeNode *node = nodeAt(m_matches[m_current].path);
    select(node, true);
    m_selectedBySearch = true;
    emit rowsChanged();
}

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

QString JsonTreeState::counterText() const
{
    if (m_matches.isEmpty())
        return QStringLiteral("No matches");
    QString text = QStringLiteral("%1 of %2").arg(m_current + 1).arg(m_matches.size());
    if (m_matches.size() >= JsonSearch::maxMatches)
        text += QLatin1Char('+');
    if (m_current >= 0)
        text += QStringLiteral(" · in ") + matchPlace(m_matches[m_current]);
    return text;
}

} // namespace dexaro
