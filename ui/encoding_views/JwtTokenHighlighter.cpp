#include "ui/encoding_views/JwtTokenHighlighter.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeField.h"

#include <QEvent>
#include <QTimer>

namespace dexaro {

JwtTokenHighlighter::JwtTokenHighlighter(CodeField *field)
    : QSyntaxHighlighter(field->document())
    , m_field(field)
{
    // The field's own highlighter repaints on theme changes and when a
    // composition ends; this one runs after it so the part colours stay.
    kitstyle::followTheme(field, [this] { rehighlight(); });
    field->installEventFilter(this);
}

bool JwtTokenHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::InputMethod)
        QTimer::singleShot(0, this, &JwtTokenHighlighter::rehighlight);
    return QSyntaxHighlighter::eventFilter(watched, event);
}

void JwtTokenHighlighter::highlightBlock(const QString &text)
{
    // The block state carries the number of dots before the next block.
    const int dotsBefore = qMax(previousBlockState(), 0);
    const int dotsHere = int(text.count(u'.'));
    setCurrentBlockState(dotsBefore + dotsHere);

    const qsizetype length = m_field->document()->characterCount() - 1;
    if (m_field->isComposing() || length <= 0 || length > colourLimit)
        return;

    const Palette &palette = Palette::current();
    const QColor colours[] = {palette.jwtHeader, palette.jwtPayload, palette.jwtSignature};
    int part = dotsBefore;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype dot = text.indexOf(u'.', start);
        if (dot < 0)
            dot = text.size();
        if (dot > start) {
            QTextCharFormat format;
            format.setForeground(colours[qMin(part, 2)]);
            setFormat(int(start), int(dot - start), format);
        }
        ++part;
        start = dot + 1;
    }
}

} // namespace dexaro
