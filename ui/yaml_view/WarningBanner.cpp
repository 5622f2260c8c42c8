/*
 * Draws a tinted, rounded box with an icon beside word-wrapped text, one line per warning. Its
 * height depends on its width, so sizeHint() and resizeEvent() work together to make the parent
 * layout ask again after a resize. Colours are read from the current palette.
 */
#include "ui/yaml_view/WarningBanner.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace dexaro {
namespace {

// A private-use code point, which has a meaning only in the icon font set on the label.
constexpr char16_t warningGlyph = 0xE002;

} // namespace

WarningBanner::WarningBanner(QWidget *parent)
    : QWidget(parent)
    , m_icon(new QLabel)
    , m_text(new QLabel)
{
    m_icon->setFont(kitstyle::iconFont(20));
    m_icon->setFixedSize(20, 20);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setText(QString(QChar(warningGlyph)));
    // Plain text keeps markup characters in a warning, such as <, visible as typed.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    kitstyle::followTheme(this, [this] { restyle(); });
}

void WarningBanner::setWarnings(const QStringList &warnings)
{
    m_text->setText(warnings.join(QLatin1Char('\n')));
    setAccessibleName(m_text->text());
    updateGeometry();
}

QString WarningBanner::text() const
{
    return m_text->text();
}

QSize WarningBanner::sizeHint() const
{
    // The inherited hint does not consider the current width, so wrapped lines could be cut off;
    // the larger height wins.
    QSize hint = QWidget::sizeHint();
    if (width() > 0 && layout() && layout()->hasHeightForWidth())
        hint.setHeight(qMax(hint.height(), layout()->totalHeightForWidth(width())));
    return hint;
}

void WarningBanner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Asking only on a mismatch avoids needless layout passes.
    if (layout() && layout()->hasHeightForWidth() && layout()->totalHeightForWidth(width()) != height())
        updateGeometry();
}

void WarningBanner::restyle()
{
    const QColor colour = Palette::current().warning;
    for (QLabel *label : {m_icon, m_text}) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, colour);
        colours.setColor(QPalette::Text, colour);
        label->setPalette(colours);
    }
    update();
}

void WarningBanner::paintEvent(QPaintEvent *)
{
    const QColor colour = Palette::current().warning;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kitstyle::withAlpha(colour, 0.35), 1));
    painter.setBrush(kitstyle::withAlpha(colour, 0.12));
    // The half-pixel inset centres the 1 pixel pen inside the widget: a width of 200 is drawn from
    // 0.5 to 199.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace dexaro
