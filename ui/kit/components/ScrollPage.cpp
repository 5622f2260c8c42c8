#include "ui/kit/components/ScrollPage.h"

#include "ui/kit/components/KitStyle.h"

namespace dexaro {

QScrollArea *scrollPage(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    // The slim bars of the other panes, in the theme's colours.
    kitstyle::followTheme(scroll, [scroll] { kitstyle::styleScrollBars(scroll); });
    return scroll;
}

} // namespace dexaro
