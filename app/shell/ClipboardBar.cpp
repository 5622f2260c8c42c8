/*
 * Shows what the clipboard looks like, with one link-like button for each tool that could open it.
 * offer() fills the bar and shows it, clear() forgets the tools and hides it, and the bar stays
 * hidden until the first offer. It only reports what the user does: a button emits openRequested()
 * with its own tool, and the close button clears the bar and then emits dismissed(). What is
 * painted here reads the current Palette on each paint, while the message label has to be
 * recoloured when the theme changes.
 */
#include "app/shell/ClipboardBar.h"

#include "app/shell/IconFont.h"
#include "app/shell/ShellWidgets.h"
#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace dexaro {
namespace {

constexpr char16_t closeGlyph = 0xE5CD;

// A text button that looks like a link in the accent colour.
class OfferButton : public QToolButton
{
public:
    OfferButton(const QString &text, QWidget *parent)
        : QToolButton(parent)
    {
        setText(text);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAutoRaise(true);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

protected:
    // Replaces QToolButton's own painting altogether, so the hover fill, the focus ring and the
    // text all have to be drawn here.
    void paintEvent(QPaintEvent *) override
    {
        const Palette &palette = Palette::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (underMouse() || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.subtle);
            painter.drawRoundedRect(box, 6, 6);
        }
        if (focusring::shown(this))
            focusring::paint(painter, box, 6);
        QFont font = this->font();
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(palette.accent);
        // The text keeps 6 pixels free on each side, so it is elided to the width less 12.
        painter.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(font).elidedText(text(), Qt::ElideRight, width() - 12));
    }

    // Measures in the same DemiBold weight that paintEvent() uses; the lighter regular font would
    // give too small a width. A text 100 pixels wide asks for 114, which leaves 102 after the
    // painted margins, so it is not elided at this size.
    QSize sizeHint() const override
    {
        QFont font = this->font();
        font.setWeight(QFont::DemiBold);
        return {QFontMetrics(font).horizontalAdvance(text()) + 14, 26};
    }
};

} // namespace

ClipboardBar::ClipboardBar(QWidget *parent)
    : QWidget(parent)
    , m_message(new QLabel(this))
    , m_buttons(new QWidget(this))
    , m_buttonRow(new QHBoxLayout(m_buttons))
    , m_close(glyphButton(closeGlyph, 16, QStringLiteral("Dismiss"), this))
{
    setObjectName(QStringLiteral("clipboardBar"));
    m_message->setObjectName(QStringLiteral("clipboardBarMessage"));
    m_message->setWordWrap(true);
    m_close->setObjectName(QStringLiteral("clipboardBarDismiss"));
    m_buttonRow->setContentsMargins(0, 0, 0, 0);
    m_buttonRow->setSpacing(2);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_message, 1);
    top->addWidget(m_close, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 4, 6);
    column->setSpacing(2);
    column->addLayout(top);
    column->addWidget(m_buttons);

    connect(m_close, &QToolButton::clicked, this, [this] {
        // Cleared first, so a slot on dismissed() already finds offeredTools() empty.
        clear();
        emit dismissed();
    });
    // The label holds its own copy of the palette, so the muted colour must be set again for each
    // theme. update() repaints the bar's fill and edge.
    const auto recolour = [this] {
        QPalette palette = m_message->palette();
        palette.setColor(QPalette::WindowText, Palette::current().muted);
        m_message->setPalette(palette);
        update();
    };
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, recolour);
    recolour();
    hide();
}

void ClipboardBar::offer(const QString &description, const QList<Tool> &tools)
{
    if (tools.isEmpty()) {
        clear();
        return;
    }
    m_tools = tools;
    m_message->setText(QStringLiteral("Clipboard looks like %1").arg(description));
    // takeAt() gives up the layout item but not its widget, so both are deleted. The trailing
    // stretch has no widget, and deleting null does nothing.
    while (QLayoutItem *item = m_buttonRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (Tool tool : tools) {
        auto *button = new OfferButton(QStringLiteral("→ Open in %1").arg(tools::title(tool)), m_buttons);
        button->setObjectName(QStringLiteral("clipboardOpen_") + tools::name(tool));
        connect(button, &QToolButton::clicked, this, [this, tool] { emit openRequested(tool); });
        m_buttonRow->addWidget(button);
    }
    m_buttonRow->addStretch(1);
    // Two offers side by side do not fit the sidebar's width: one per line.
    m_buttonRow->setDirection(tools.size() > 1 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    show();
}

void ClipboardBar::clear()
{
    // The buttons stay until the next offer(), so a slot on openRequested() may call this without
    // deleting the button whose click is still being handled.
    m_tools.clear();
    hide();
}

void ClipboardBar::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette.accent;
    fill.setAlphaF(0.10);
    QColor edge = palette.accent;
    edge.setAlphaF(0.30);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace dexaro
