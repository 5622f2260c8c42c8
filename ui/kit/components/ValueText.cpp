/*
 * Shows a value in a read-only text edit that asks for the height its wrapped text needs instead
 * of scrolling. Both scroll bars are off, so the surrounding layout has to honour
 * heightForWidth(). setValue() and resizeEvent() call updateGeometry() to make the layout ask
 * again.
 */
#include "ui/kit/components/ValueText.h"

#include <QAbstractTextDocumentLayout>
#include <QResizeEvent>
#include <QTextDocument>

#include <cmath>

namespace dexaro {

ValueText::ValueText(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::ClickFocus);
    // heightForWidth() repeats this margin and the wrap mode on its own document; they must change
    // together, or the measured height no longer fits the shown text.
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ValueText::setValue(const QString &value)
{
    // Setting the text again would drop the user's selection, so an equal value is left alone.
    if (value == m_value)
        return;
    m_value = value;
    setPlainText(value);
    updateGeometry();
}

int ValueText::heightForWidth(int width) const
{
    // Measured on a copy so the shown document keeps its own layout width.
    QTextDocument measure;
    measure.setDefaultFont(font());
    measure.setDocumentMargin(0);
    QTextOption option = measure.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    measure.setDefaultTextOption(option);
    // An empty value is measured as one space and so keeps the height of a line.
    measure.setPlainText(m_value.isEmpty() ? QStringLiteral(" ") : m_value);
    measure.setTextWidth(qMax(1, width));
    // Rounded up, since a height of 16.2 cut to 16 would clip the last line.
    return qMax(fontMetrics().height(), int(std::ceil(measure.size().height())));
}

QSize ValueText::sizeHint() const
{
    const int width = fontMetrics().horizontalAdvance(m_value) + 4;
    return {width, heightForWidth(width)};
}

QSize ValueText::minimumSizeHint() const
{
    // A few characters wide: the value wraps instead of widening the window.
    return {fontMetrics().averageCharWidth() * 4, fontMetrics().height()};
}

void ValueText::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    // The row grows or shrinks to show every wrapped line.
    const int wanted = heightForWidth(event->size().width());
    // Once the layout has granted the wanted height this is false, which ends the cycle of resize
    // and new geometry request.
    if (wanted != event->size().height())
        updateGeometry();
}

} // namespace dexaro
