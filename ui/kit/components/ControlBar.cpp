#include "ui/kit/components/ControlBar.h"

#include "ui/kit/components/FlowLayout.h"

namespace dexaro {

ControlBar::ControlBar(QWidget *parent)
    : QWidget(parent)
    , m_flow(new FlowLayout(12, 8, this))
{
    m_flow->setContentsMargins(0, 0, 0, 12);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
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
