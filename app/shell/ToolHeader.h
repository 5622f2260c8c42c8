#pragma once

#include "app/tools/Tool.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;

namespace dexaro {

class SavedInputs;
class ThemedLabel;
class ToolFields;
class ToolTile;

// The row above a tool page: tile, title over description, and the actions
// built by the registered header-actions factory.
class ToolHeader : public QWidget
{
    Q_OBJECT
public:
    explicit ToolHeader(SavedInputs *saved, QWidget *parent = nullptr);

    void setTool(Tool tool, ToolFields *fields);
    Tool tool() const { return m_tool; }
    bool isCompact() const { return m_compact; }
    QWidget *actions() const { return m_actions; }

    static constexpr int compactThreshold = 640;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildActions();

    SavedInputs *m_saved;
    Tool m_tool = Tool::jsonViewer;
    QPointer<ToolFields> m_fields;
    bool m_compact = false;
    ToolTile *m_tile;
    ThemedLabel *m_title;
    ThemedLabel *m_description;
    QHBoxLayout *m_row;
    QPointer<QWidget> m_actions;
};

} // namespace dexaro
