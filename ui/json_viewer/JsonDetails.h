#pragma once

#include "core/json/JsonPathSyntax.h"

#include <QAbstractScrollArea>
#include <QWidget>

class QLabel;
class QMenu;
class QStackedWidget;

namespace dexaro {

class CodeField;
class CopyButton;
class JsonTreeState;
class KitButton;
class PathLabel;
struct TreeNode;

// The direct children of a container, one fixed-height row each, painted
// only while on screen. A click selects that child in the tree.
class JsonChildList : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int labelWidth = 140;

    explicit JsonChildList(QWidget *parent = nullptr);
    void setNode(TreeNode *node, int count);
    int rowHeight() const { return m_rowHeight; }

signals:
    void childActivated(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateScrollRange();

    TreeNode *m_node = nullptr;
    int m_count = 0;
    int m_rowHeight = 28;
};

// Path, type, copy buttons and the children or the value of the selected node.
class JsonDetails : public QWidget
{
    Q_OBJECT
public:
    explicit JsonDetails(JsonTreeState *state, QWidget *parent = nullptr);

    void refresh();

    PathLabel *pathLabel() const { return m_path; }
    QLabel *typeLabel() const { return m_type; }
    QLabel *badge() const { return m_badge; }
    CopyButton *copyPathButton() const { return m_copyPath; }
    KitButton *copyPathAsButton() const { return m_copyPathAs; }
    QMenu *pathMenu() const { return m_pathMenu; }
    // The selected node's path in `syntax`; empty without a selection.
    QString pathIn(PathSyntax syntax) const;
    void copyPathIn(PathSyntax syntax);
    CopyButton *copyValueButton() const { return m_copyValue; }
    CopyButton *copyJsonButton() const { return m_copyJson; }
    JsonChildList *childList() const { return m_children; }
    CodeField *valueView() const { return m_value; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshPathMenu();
    JsonTreeState *m_state;
    PathLabel *m_path;
    CopyButton *m_copyPath;
    KitButton *m_copyPathAs;
    QMenu *m_pathMenu;
    QLabel *m_typeIcon;
    QLabel *m_type;
    QLabel *m_badge;
    CopyButton *m_copyValue;
    CopyButton *m_copyJson;
    QStackedWidget *m_body;
    JsonChildList *m_children;
    CodeField *m_value;
};

} // namespace dexaro
