/*
 * Draws a string in a palette colour that is looked up at paint time through a member pointer, so
 * a theme change needs only a repaint. The setters store text, role, alignment and wrapping, then
 * request a repaint or a new layout; paintEvent either wraps the text or elides it to the current
 * width.
 */
#include "app/shell/ThemedLabel.h"

#include <QPainter>

namespace dexaro {

ThemedLabel::ThemedLabel(const QString &text, QColor Palette::*role, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_role(role)
{
    // Ignored keeps a long text from widening the layout; the label takes the width it gets and
    // elides.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
}

void ThemedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ThemedLabel::setRole(QColor Palette::*role)
{
    m_role = role;
    update();
}

void ThemedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void ThemedLabel::setWordWrap(bool on)
{
    m_wordWrap = on;
    setSizePolicy(QSizePolicy::Ignored, on ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    updateGeometry();
}

QSize ThemedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text), metrics.height()};
}

QSize ThemedLabel::minimumSizeHint() const
{
    return {0, QFontMetrics(font()).height()};
}

int ThemedLabel::heightForWidth(int width) const
{
    if (!m_wordWrap)
        return QFontMetrics(font()).height();
    // The height of 100000 only leaves room to wrap at this width; just the measured height is
    // used.
    return QFontMetrics(font())
        .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | m_alignment, m_text)
        .height();
}

void ThemedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Palette::current().*m_role);
    if (m_wordWrap) {
        painter.drawText(rect(), int(m_alignment) | Qt::TextWordWrap, m_text);
        return;
    }
    const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, width());
    painter.drawText(rect(), int(m_alignment), shown);
}

} // namespace dexaro
