#include "ui/saved_inputs_view/DialogFrame.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/ElidedLabel.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/components/SmallSpinner.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace dexaro {
namespace {

constexpr int cornerRadius = 14;
constexpr int shadowMargin = 12;

} // namespace

DialogFrame::DialogFrame(const QString &title, QSize maxSize, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_maxSize(maxSize)
    , m_title(new ElidedLabel(title))
    , m_body(new QVBoxLayout)
    , m_actions(new QHBoxLayout)
    , m_spinner(new SmallSpinner)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    setWindowTitle(title);
    setMaximumSize(maxSize + QSize(2 * shadowMargin, 2 * shadowMargin));

    QFont titleFont = kitstyle::mediumTitle(this);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);

    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(10);
    m_spinner->hide();
    m_actions->setContentsMargins(0, 0, 0, 0);
    m_actions->setSpacing(8);
    m_actions->addWidget(m_spinner);
    m_actions->addStretch(1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(shadowMargin + 20, shadowMargin + 18, shadowMargin + 20, shadowMargin + 16);
    column->setSpacing(14);
    column->addWidget(m_title);
    column->addLayout(m_body, 1);
    column->addLayout(m_actions);

    kitstyle::followTheme(this, [this] {
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, Palette::current().text);
        colours.setColor(QPalette::Text, Palette::current().text);
        setPalette(colours);
        update();
    });
}

QString DialogFrame::title() const
{
    return m_title->text();
}

void DialogFrame::addAction(QWidget *button)
{
    m_actions->addWidget(button);
}

void DialogFrame::setBusy(bool busy)
{
    m_spinner->setVisible(busy);
}

bool DialogFrame::isBusy() const
{
    return m_spinner->isVisible();
}

QSize DialogFrame::sizeHint() const
{
    const QSize wanted = QDialog::sizeHint().expandedTo({m_maxSize.width() + 2 * shadowMargin, 0});
    return wanted.boundedTo(maximumSize());
}

void DialogFrame::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF surface = QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
    // A soft shadow: a few widening rounded outlines of decreasing strength.
    for (int i = shadowMargin; i > 0; i -= 2) {
        QColor shade = palette.shadow;
        shade.setAlphaF(shade.alphaF() * 0.18 * (1.0 - double(i) / shadowMargin));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRoundedRect(surface.adjusted(-i, -i + 2, i, i + 2), cornerRadius + i, cornerRadius + i);
    }
    // The popup colour is nearly opaque; lay it over the window colour so
    // text stays readable whatever is behind the dialog.
    painter.setBrush(palette.window);
    painter.drawRoundedRect(surface, cornerRadius, cornerRadius);
    painter.setBrush(palette.popup);
    painter.setPen(QPen(palette.glassBorder, 1));
    painter.drawRoundedRect(surface.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}

void DialogFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove())
        return;
    QDialog::mousePressEvent(event);
}

void DialogFrame::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (parentWidget()) {
        const QRect host = parentWidget()->window()->geometry();
        move(host.center() - rect().center());
    }
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(100);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace dexaro
