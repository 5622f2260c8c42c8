#include "ui/json_views/DiffList.h"

#include "app/theme/Palette.h"
#include "ui/kit/Kit.h"

#include <QPainter>
#include <QSyntaxHighlighter>
#include <QTextBlock>

namespace dexaro {

QColor diffKindColor(DiffKind kind)
{
    const Palette &palette = Palette::current();
    switch (kind) {
    case DiffKind::added:
        return palette.success;
    case DiffKind::removed:
        return palette.danger;
    case DiffKind::changed:
        break;
    }
    return palette.warning;
}

// Colours line k from the k-th difference: bold symbol, path, before in
// danger, the arrow muted, after in success.
class DiffHighlighter : public QSyntaxHighlighter
{
public:
    DiffHighlighter(QTextDocument *document, const QList<JsonDifference> &differences)
        : QSyntaxHighlighter(document)
        , m_differences(differences)
    {}

protected:
    void highlightBlock(const QString &) override
    {
        const int index = currentBlock().blockNumber();
        if (index < 0 || index >= m_differences.size())
            return;
        const JsonDifference &difference = m_differences[index];
        const Palette &palette = Palette::current();
        QTextCharFormat symbol;
        symbol.setForeground(diffKindColor(difference.kind));
        symbol.setFontWeight(QFont::Bold);
        setFormat(0, 2, symbol);
        int at = 2 + int(difference.path.size()) + 2;
        QTextCharFormat before, arrow, after;
        before.setForeground(palette.danger);
        arrow.setForeground(palette.muted);
        after.setForeground(palette.success);
        if (difference.before) {
            const int length = int(DiffList::clip(*difference.before).size());
            setFormat(at, length, before);
            at += length;
        }
        if (difference.before && difference.after) {
            setFormat(at, 3, arrow);
            at += 3;
        }
        if (difference.after)
            setFormat(at, int(DiffList::clip(*difference.after).size()), after);
    }

private:
    const QList<JsonDifference> &m_differences;
};

DiffList::DiffList(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_highlighter(new DiffHighlighter(document(), m_differences))
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(10);
    kitstyle::followTheme(this, [this] {
        setFont(codeFont(this));
        const Palette &palette = Palette::current();
        setStyleSheet(
            QStringLiteral(
                "QPlainTextEdit { background: transparent; color: %1; selection-background-color: %2; }")
                .arg(kitstyle::css(palette.text), kitstyle::css(palette.selection)));
        m_highlighter->rehighlight();
    });
}

QString DiffList::clip(const QString &text)
{
    if (text.size() <= clipLength)
        return text;
    return text.left(clipLength) + QStringLiteral("…");
}

void DiffList::setDifferences(const QList<JsonDifference> &differences)
{
    m_differences = differences;
    QStringList lines;
    lines.reserve(differences.size());
    for (const JsonDifference &difference : differences) {
        QStringList sides;
        if (difference.before)
            sides.append(clip(*difference.before));
        if (difference.after)
            sides.append(clip(*difference.after));
        lines.append(diffKindSymbol(difference.kind) + QLatin1Char(' ') + difference.path +
                     QLatin1String("  ") + sides.join(QStringLiteral(" → ")));
    }
    setPlainText(lines.join(QLatin1Char('\n')));
}

void DiffList::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(offset);
        if (box.top() > viewport()->height())
            break;
        const int index = block.blockNumber();
        if (index < m_differences.size())
            painter.fillRect(QRectF(0, box.top(), 3, box.height()), diffKindColor(m_differences[index].kind));
    }
}

} // namespace dexaro
