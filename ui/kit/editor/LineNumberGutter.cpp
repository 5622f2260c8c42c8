/*
 * Paints a separator rule and right-aligned line numbers beside a field's text. It holds no layout
 * of its own: each paint asks the field for the text's bottom, the line height and the visible
 * lines.
 */
#include "ui/kit/editor/LineNumberGutter.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/TextDocument.h"

#include <QPainter>

namespace dexaro {

LineNumberGutter::LineNumberGutter(CodeField *field)
    : QWidget(field)
    , m_field(field)
{
    // Clicks on the gutter go through to the field under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineNumberGutter::paintEvent(QPaintEvent *)
{
    if (m_field->document()->isEmpty())
        return;
    const Palette &palette = Palette::current();
    QPainter painter(this);

    // The rule runs along the text, not past its end.
    const qreal bottom = std::min<qreal>(height(), m_field->textBottom());
    // Half a pixel in, the 1-pixel pen covers exactly the last column.
    const qreal x = width() - 0.5;
    painter.setPen(QPen(palette.border, 1));
    painter.drawLine(QPointF(x, 0), QPointF(x, bottom));

    painter.setFont(m_field->font());
    const int lineHeight = m_field->lineHeight();
    const int right = width() - CodeField::gutterNumberInset;
    for (const CodeField::GutterLine &line : m_field->visibleLineNumbers()) {
        painter.setPen(line.caretLine ? palette.muted
                                      : kitstyle::withAlpha(palette.muted, otherLinesOpacity));
        // The line's y is a centre: 30 with a height of 20 spans 20 to 40.
        const QRect box(0, line.y - lineHeight / 2, right, lineHeight);
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(line.number));
    }
}

} // namespace dexaro
