#pragma once

#include <QWidget>

namespace dexaro {

class FlowLayout;

// The option controls above a tool's panes, in a wrapping row: 12 apart,
// 8 between rows, 12 of space below.
class ControlBar : public QWidget
{
    Q_OBJECT
public:
    explicit ControlBar(QWidget *parent = nullptr);

    void addControl(QWidget *control);
    int controlCount() const;

private:
    FlowLayout *m_flow;
};

} // namespace dexaro
