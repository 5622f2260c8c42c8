/*
 * Shows text wrapped to the widget's width in a limited number of lines, cutting the last with an
 * ellipsis. linesAt() does the wrapping, and height, cut test and painting all derive from it, so
 * they agree for a given width. Nothing is cached: each call lays the text out again.
 */
#include "ui/kit/components/LinesLabel.h"

#include "ui/kit/components/KitStyle.h"

#include <QPainter>
#include <QTextLayout>

namespace dexaro {

// At least one line is allowed. The role is a pointer to a Palette member, so the colour is looked
// up at each paint and follows the theme.
LinesLabel::LinesLabel(int maxLines, QColor Palette::*role, QWidget *parent)
    : QWidget(parent)
    , m_maxLines(qMax(1, maxLines))
    , m_role(role)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    kitstyle::followTheme(this);
}

void LinesLabel::setText(const QString &text)
{
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void LinesLabel::setRole(QColor Palette::*role)
{
    m_role = role;
    update();
}

QStringList LinesLabel::linesAt(int width) const
{
    QStringList lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The line's length is known only once its width is set, so this must come before
        // textLength() is read.
        line.setLineWidth(width);
        // With a limit of 2 and text that needs 5 lines, the first is added whole and the second
        // gets all the remaining text, elided.
        if (lines.size() == m_maxLines - 1) {
            // The last line shown takes the rest of the text, cut to fit.
            lines << fontMetrics().elidedText(m_text.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
            break;
        }
        lines << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

bool LinesLabel::isCut() const
{
    const QStringList lines = linesAt(width());
    // U+2026 is the ellipsis elidedText() appends; it counts as a cut only if the text does not
    // itself end in one.
    return !lines.isEmpty() && lines.last().endsWith(QChar(0x2026)) && !m_text.endsWith(QChar(0x2026));
}

int LinesLabel::heightForWidth(int width) const
{
    return int(linesAt(width).size()) * fontMetrics().lineSpacing();
}

QSize LinesLabel::sizeHint() const
{
    // Text 900 wide asks for 400 and the height of its wrapped lines there.
    const int width = qMin(fontMetrics().horizontalAdvance(m_text), 400);
    return {width, heightForWidth(qMax(width, 1))};
}

QSize LinesLabel::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the label freely.
    return {0, m_text.isEmpty() ? 0 : fontMetrics().lineSpacing()};
}

void LinesLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setToolTip(isCut() ? m_text : QString());
    // A new width can change the line count. Asking for a new layout only when the height differs
    // stops the cycle once they match.
    if (heightForWidth(width()) != height())
        updateGeometry();
}

void LinesLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Palette::current().*m_role);
    const int spacing = fontMetrics().lineSpacing();
    int y = 0;
    for (const QString &line : linesAt(width())) {
        painter.drawText(QRect(0, y, width(), spacing), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += spacing;
    }
}

} // namespace dexaro
