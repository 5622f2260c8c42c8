#pragma once

#include "core/json/JsonSearch.h"
#include "core/json/JsonValue.h"

#include <QHash>
#include <QObject>

#include <memory>
#include <vector>

namespace dexaro {

// One reached position of the tree. Children are created the first time
// they are asked for and kept.
struct TreeNode
{
    QStringView key; // member name; empty view with hasKey false for items and the root
    bool hasKey = false;
    bool expanded = false;
    int index = 0;
    int depth = 0;
    int row = -1; // row in the last rebuild; checked against the rows before use
    const JsonValue *value = nullptr;
    TreeNode *parent = nullptr;
    std::unique_ptr<std::vector<TreeNode>> children;

    bool isContainer() const { return value->isContainer(); }
    // "JSON" for the root, the key, or "[index]".
    QString label() const;
    QList<int> position() const;
    // The indices joined with "/", the root being the empty text.
    QString positionText() const;
};

// The tree viewer's state for one document: expansion, the visible rows,
// the selection and the search. Everything runs on the UI thread.
class JsonTreeState : public QObject
{
    Q_OBJECT
public:
    static constexpr int autoExpandLimit = 50;

    explicit JsonTreeState(JsonValuePtr document, QObject *parent = nullptr);

    const JsonValuePtr &document() const { return m_document; }
    TreeNode *root() { return &m_root; }
    const std::vector<TreeNode *> &rows() const { return m_rows; }
    int rowOf(const TreeNode *node) const; // -1 when not visible

    std::vector<TreeNode> &childrenOf(TreeNode &node);

    void toggle(TreeNode *node);
    void setExpanded(TreeNode *node, bool expanded);
    void expandAll();
    void collapseAll();
    void rebuild();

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

    // Search: runs at once; the widget delays it.
    void search(const QString &trimmedQuery);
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
    // The selection changed; `reveal` asks the list to centre the row.
    void selectionChanged(bool reveal);

private:
    JsonValuePtr m_document;
    TreeNode m_root;
    std::vector<TreeNode *> m_rows;
    TreeNode *m_selected = nullptr;
    bool m_selectedBySearch = false;
    QList<JsonMatch> m_matches;
    QHash<QString, int> m_matchByPosition;
    int m_current = -1;
    QString m_query;
};

// "key", "value" or "key and value".
QString matchPlace(const JsonMatch &match);

} // namespace dexaro
