/*
 * Shows a message with an icon in the colour of an error, a warning or a success. setMessage and
 * setWarning set the two flags from which tone and restyle pick the colour and the icon. Once
 * setErrorTarget has supplied a field, an error message in which ErrorPosition finds a position
 * becomes clickable, and a click moves the field's caret there. The message is read back from the
 * label when it is needed again.
 */
#include "ui/kit/components/StatusBanner.h"

#include "app/theme/Palette.h"
#include "ui/kit/components/ErrorPosition.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/TextDocument.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace dexaro {

StatusBanner::StatusBanner(const QString &message, bool isError, QWidget *parent)
    : QWidget(parent)
    , m_icon(new QLabel)
    , m_text(new QLabel)
    , m_isError(isError)
{
    m_icon->setFont(kitstyle::iconFont(20));
    m_icon->setFixedSize(20, 20);
    m_icon->setAlignment(Qt::AlignCenter);
    // Markup characters in a message are shown as they are and not rendered.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    // Never taller than its message; its size hint follows its width (below),
    // so a message that wraps is not cut to one line either.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // restyle stores the colours in the labels' palettes, so a new theme needs it run again; a
    // repaint alone would keep the old ones.
    kitstyle::followTheme(this, [this] { restyle(); });
    setMessage(message, isError);
}

void StatusBanner::setWarning(const QString &message)
{
    // setMessage clears the warning flag and styles the banner as a success, so the flag must be
    // set after it and restyle run once more.
    setMessage(message, false);
    m_isWarning = true;
    restyle();
}

void StatusBanner::setMessage(const QString &message, bool isError)
{
    m_isError = isError;
    m_isWarning = false;
    m_text->setText(message);
    setAccessibleName(message);
    // Asked only now because the answer depends on the error flag and the label's text, both set
    // above.
    const bool clickable = pointsIntoText();
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_text->setCursor(clickable ? Qt::PointingHandCursor : Qt::IBeamCursor);
    setToolTip(clickable ? QStringLiteral("Click to show the error in the input") : QString());
    restyle();
}

QSize StatusBanner::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // Before the banner has a width there is nothing to wrap against and the plain hint stands.
    // After that the height is what the message needs at the present width, but not less than the
    // plain hint.
    if (width() > 0 && layout() && layout()->hasHeightForWidth())
        hint.setHeight(qMax(hint.height(), layout()->totalHeightForWidth(width())));
    return hint;
}

void StatusBanner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout is asked again only when the height does not match the width, so a banner that
    // already fits causes no further pass.
    if (layout() && layout()->hasHeightForWidth() && layout()->totalHeightForWidth(width()) != height())
        updateGeometry();
}

void StatusBanner::setErrorTarget(CodeField *field)
{
    m_target = field;
    m_text->installEventFilter(this);
    // Setting the same message again updates the cursor and tooltip, which depend on the target. A
    // warning goes through setWarning, as setMessage alone would drop its flag.
    if (m_isWarning)
        setWarning(message());
    else
        setMessage(message(), m_isError);
}

bool StatusBanner::pointsIntoText() const
{
    return m_target && m_isError && ErrorPosition::find(message()).has_value();
}

bool StatusBanner::showErrorInText()
{
    const std::optional<ErrorPosition> position = m_isError ? ErrorPosition::find(message()) : std::nullopt;
    if (!m_target || !position)
        return false;
    const qsizetype offset = position->offsetIn(*m_target->controller()->document());
    // Both ends are the same offset, so this places the caret and selects no text.
    m_target->setSelection(offset, offset);
    m_target->ensureCaretVisible();
    m_target->setFocus(Qt::OtherFocusReason);
    return true;
}

bool StatusBanner::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the message, not the end of selecting part of it.
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !m_text->hasSelectedText())
        showErrorInText();
    // The event is not consumed, so the label still handles the release itself.
    return QWidget::eventFilter(watched, event);
}

void StatusBanner::mouseReleaseEvent(QMouseEvent *event)
{
    // Covers clicks on the icon and the margins, which the filter on the text label does not see.
    if (event->button() == Qt::LeftButton)
        showErrorInText();
    QWidget::mouseReleaseEvent(event);
}

QString StatusBanner::message() const
{
    return m_text->text();
}

QColor StatusBanner::tone() const
{
    const Palette &palette = Palette::current();
    // The warning flag is tested first, in the same order as for the icon in restyle, so colour
    // and icon agree.
    return m_isWarning ? palette.warning : m_isError ? palette.danger : palette.success;
}

void StatusBanner::restyle()
{
    const QColor colour = tone();
    m_icon->setText(QString(QChar(m_isWarning ? glyph::warning
                                  : m_isError ? glyph::errorOutline
                                              : glyph::checkCircle)));
    for (QLabel *label : {m_icon, m_text}) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, colour);
        colours.setColor(QPalette::Text, colour);
        label->setPalette(colours);
    }
    update();
}

void StatusBanner::paintEvent(QPaintEvent *)
{
    const QColor colour = tone();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kitstyle::withAlpha(colour, 0.35), 1));
    painter.setBrush(kitstyle::withAlpha(colour, 0.12));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace dexaro
