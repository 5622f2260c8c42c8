/*
 * Paints a single line of text, elided at paint time to the width the layout gives it, so the full
 * string stays in m_text.
 */
#include "ui/kit/components/ElidedLabel.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"

#include <QPainter>

namespace dexaro {

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    kitstyle::followTheme(this);
}

void ElidedLabel::setText(const QString &text)
{
    m_text = text;
    setAccessibleName(text);
    // The width hint depends on the text, so the layout has to ask again.
    updateGeometry();
    update();
}

void ElidedLabel::setMuted(bool muted)
{
    m_muted = muted;
    update();
}

QSize ElidedLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text), fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // A minimum width of 0 lets a layout squeeze the label below its full text width; otherwise
    // the ellipsis would hardly come into play.
    return {0, fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_muted ? Palette::current().muted : Palette::current().text);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}

} // namespace dexaro
