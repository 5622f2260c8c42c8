#include "app/shell/PagePane.h"

#include "app/theme/Palette.h"

#include <QPainter>

namespace dexaro {

PagePane::PagePane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pagePane"));
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
}

void PagePane::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.glassBorder, 1));
    painter.setBrush(palette.glass);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace dexaro
