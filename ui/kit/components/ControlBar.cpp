#include "ui/kit/components/ControlBar.h"

#include "ui/kit/components/FlowLayout.h"

namespace dexaro {

ControlBar::ControlBar(QWidget *parent)
    : QWidget(parent)
    , m_flow(new FlowLayout(12, 8, this))
{
    m_flow->setContentsMargins(0, 0, 0, 12);
    // Not Maximum: that caps the height at one row's size hint, and a bar
    // that wraps onto a second row would be cut. Its height follows its width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ControlBar::addControl(QWidget *control)
{
    m_flow->addWidget(control);
}

int ControlBar::controlCount() const
{
    return m_flow->count();
}

} // namespace dexaro
