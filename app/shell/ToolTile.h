#pragma once

#include "app/tools/Tool.h"

#include <QWidget>

namespace dexaro {

// The tool's icon in white on a 36 x 36 accent tile with a diagonal gradient.
class ToolTile : public QWidget
{
    Q_OBJECT
public:
    explicit ToolTile(QWidget *parent = nullptr);

    void setTool(Tool tool);
    QSize sizeHint() const override { return {size, size}; }

    static constexpr int size = 36;
    static constexpr int radius = 10;
    static constexpr int glyphSize = 20;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Tool m_tool = Tool::jsonViewer;
};

} // namespace dexaro
