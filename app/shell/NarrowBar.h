#pragma once

#include "app/tools/Tool.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QToolButton;

namespace dexaro {

class SavedInputs;
class ThemedLabel;
class ToolFields;

// The top bar of the narrow layout: "Dexaro" over the tool list, or a back
// button, the tool's title and the compact header actions over a tool.
class NarrowBar : public QWidget
{
    Q_OBJECT
public:
    explicit NarrowBar(SavedInputs *saved, QWidget *parent = nullptr);

    void showList();
    void showTool(Tool tool, ToolFields *fields);
    QString title() const;

signals:
    void backRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SavedInputs *m_saved;
    QToolButton *m_back;
    ThemedLabel *m_title;
    QHBoxLayout *m_row;
    QPointer<QWidget> m_actions;
};

} // namespace dexaro
