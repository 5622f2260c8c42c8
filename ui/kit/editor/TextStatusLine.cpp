#include "ui/kit/editor/TextStatusLine.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/TextStats.h"

#include <QPainter>

namespace dexaro {
namespace {

QString counted(qint64 n, const QString &unit)
{
    return TextStatusLine::grouped(n) + u' ' + unit + (n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

TextStatusLine::TextStatusLine(QWidget *parent)
    : QWidget(parent)
{
    setFont(kitstyle::smallBody(this));
    kitstyle::followTheme(this);
    m_summary = describe(QString(), std::nullopt);
}

QString TextStatusLine::grouped(qint64 n)
{
    QString digits = QString::number(n < 0 ? -n : n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return n < 0 ? u'-' + digits : digits;
}

QString TextStatusLine::describe(const QString &text, std::optional<TextSelection> selection)
{
    const TextStats stats = TextStats::of(text);
    QStringList parts;
    if (selection && selection->isValid() && selection->end() <= text.size()) {
        const auto [line, column] = TextStats::position(text, selection->extent);
        QString caret = QStringLiteral("Ln ") + grouped(line) + QStringLiteral(", Col ") + grouped(column);
        const qsizetype selected = TextStats::countCharacters(text, selection->start(), selection->end());
        if (selected > 0)
            caret += QStringLiteral(" (") + grouped(selected) + QStringLiteral(" selected)");
        parts << caret;
    }
    parts << counted(text.isEmpty() ? 0 : stats.lineCount(), QStringLiteral("line"))
          << counted(stats.characters, QStringLiteral("char"))
          << counted(stats.bytes, QStringLiteral("byte"));
    return parts.join(QStringLiteral("  \u00B7  "));
}

void TextStatusLine::setController(TextController *controller, bool withSelection)
{
    disconnect(m_textConnection);
    disconnect(m_selectionConnection);
    m_controller = controller;
    m_withSelection = withSelection;
    if (controller) {
        m_textConnection = connect(controller, &TextController::textChanged, this, &TextStatusLine::refresh);
        if (withSelection)
            m_selectionConnection =
                connect(controller, &TextController::selectionChanged, this, &TextStatusLine::refresh);
    }
    refresh();
}

void TextStatusLine::setContent(const QString &text, std::optional<TextSelection> selection)
{
    setController(nullptr);
    m_summary = describe(text, selection);
    update();
}

void TextStatusLine::refresh()
{
    if (!m_controller)
        return;
    const std::optional<TextSelection> selection =
        m_withSelection ? std::optional(m_controller->selection()) : std::nullopt;
    const QString summary = describe(m_controller->text(), selection);
    if (summary != m_summary) {
        m_summary = summary;
        update();
    }
}

QSize TextStatusLine::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_summary), fontMetrics().height() + 8};
}

QSize TextStatusLine::minimumSizeHint() const
{
    return {0, fontMetrics().height() + 8};
}

void TextStatusLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Palette::current().muted);
    const QString shown = fontMetrics().elidedText(m_summary, Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace dexaro
