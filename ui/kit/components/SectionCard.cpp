/*
 * Stacks a title and a body layout in one column and paints a rounded card behind them that ends
 * short of the widget's bottom edge.
 */
#include "ui/kit/components/SectionCard.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/ElidedLabel.h"
#include "ui/kit/components/KitStyle.h"

#include <QPainter>
#include <QVBoxLayout>

namespace dexaro {
namespace {

// Used twice: added to the bottom margin in the constructor and taken off the painted height in
// paintEvent. The two must agree, or the content would not sit evenly in the card.
constexpr int spaceBelow = 16;

} // namespace

SectionCard::SectionCard(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_body(new QVBoxLayout)
{
    auto *titleLabel = new ElidedLabel(title);
    titleLabel->setFont(kitstyle::mediumTitle(this));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16 + spaceBelow);
    column->setSpacing(12);
    column->addWidget(titleLabel);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(8);
    column->addLayout(m_body);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    kitstyle::followTheme(this);
}

void SectionCard::addWidget(QWidget *child)
{
    m_body->addWidget(child);
}

void SectionCard::addLayout(QLayout *layout)
{
    m_body->addLayout(layout);
}

void SectionCard::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.border, 1));
    painter.setBrush(palette.field);
    // In a widget 100 high the outline runs from 0.5 to 83.5, which leaves 16 clear below.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - spaceBelow), 12, 12);
}

} // namespace dexaro
