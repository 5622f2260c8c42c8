/*
 * Lays out and paints the parts of a settings page: groups of rows on a rounded panel, rows that
 * move their control under the label when narrow, a switch and a font size stepper. A group takes
 * its rows one by one and puts the dividers between them itself, while its paint handler draws the
 * panel behind them. Colours are read from the current Palette at paint time, or set through a
 * style sheet in a theme callback. The stepper keeps no size of its own: clicks go to AppSettings,
 * and its change signal brings the new value back.
 */
#include "ui/settings_view/SettingsPieces.h"

#include "app/settings/AppSettings.h"
#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "ui/kit/components/Hint.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/KitStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace dexaro {

SettingsGroupLabel::SettingsGroupLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    QFont heading = kitstyle::smallBody(this);
    heading.setWeight(QFont::DemiBold);
    setFont(heading);
    setContentsMargins(28, 14, 16, 6);
    kitstyle::followTheme(this, [this] {
        setStyleSheet(QStringLiteral("color: %1;").arg(kitstyle::css(Palette::current().muted)));
    });
}

SettingsGroup::SettingsGroup(QWidget *parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout)
{
    // One pixel all round keeps the rows off the panel's border line.
    m_rows->setContentsMargins(1, 1, 1, 1);
    m_rows->setSpacing(0);
    auto *outer = new QVBoxLayout(this);
    // The 16 pixels at each side match the inset in paintDecoration; change both together, or the
    // rows no longer fit the panel.
    outer->setContentsMargins(16, 0, 16, 0);
    outer->addLayout(m_rows);
    kitstyle::followTheme(this);
}

// The divider goes in before a row, and only when one is already there, so three rows get two
// dividers and none ends up under the last.
void SettingsGroup::addRow(QWidget *row)
{
    if (m_rows->count() > 0)
        m_rows->addWidget(new SettingsDivider);
    m_rows->addWidget(row);
}

void SettingsGroup::paintDecoration(QWidget *widget)
{
    const Palette &palette = Palette::current();
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.border, 1));
    painter.setBrush(palette.field);
    // The half pixels put the one-pixel pen on whole pixels: in a widget 400 wide the edges run at
    // 16.5 and 383.5, so the line fills columns 16 and 383 instead of blurring over two.
    painter.drawRoundedRect(QRectF(widget->rect()).adjusted(16.5, 0.5, -16.5, -0.5), 10, 10);
}

void SettingsGroup::paintEvent(QPaintEvent *)
{
    paintDecoration(this);
}

SettingsDivider::SettingsDivider(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    kitstyle::followTheme(this);
}

void SettingsDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(12, 0, width() - 24, 1), Palette::current().border);
}

SettingRow::SettingRow(const QString &label, const QString &description, QWidget *control, bool isInline,
                       QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(label))
    , m_description(new Hint(description))
    , m_control(control)
    , m_inline(isInline)
{
    m_label->setTextFormat(Qt::PlainText);
    QFont labelFont = m_label->font();
    labelFont.setPixelSize(14);
    m_label->setFont(labelFont);
    m_description->setWordWrap(true);
    m_description->setVisible(!description.isEmpty());
    setMinimumHeight(48);
    // The label and the control are created or passed in without being placed; adding them to the
    // grid makes them children of this row.
    arrange(false);
    kitstyle::followTheme(this, [this] {
        m_label->setStyleSheet(QStringLiteral("color: %1;").arg(kitstyle::css(Palette::current().text)));
    });
}

// The grid is rebuilt only when the description appears or disappears, since that changes which
// cells are used. A change from one text to another just updates the label.
void SettingRow::setDescription(const QString &description)
{
    const bool wasDescribed = !m_description->text().isEmpty();
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
    if (wasDescribed != !description.isEmpty())
        arrange(m_stacked);
}

QString SettingRow::description() const
{
    return m_description->text();
}

void SettingRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A row 379 wide stacks and one 380 wide does not. Rebuilding only when the answer changes
    // keeps ordinary resizing cheap.
    const bool stacked = !m_inline && event->size().width() < stackWidth;
    if (stacked != m_stacked)
        arrange(stacked);
}

void SettingRow::arrange(bool stacked)
{
    m_stacked = stacked;
    // A widget holds one layout at a time, so the old one must go before the new grid is
    // installed. Deleting a layout leaves its widgets alive, and on the first call there is none
    // to delete.
    delete layout();
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(stacked ? 6 : 2);
    // Without a description the label is centred on the control's line, not set above it.
    const bool described = !m_description->text().isEmpty();
    if (described || stacked) {
        grid->addWidget(m_label, 0, 0);
        grid->addWidget(m_description, 1, 0);
    } else {
        grid->addWidget(m_label, 0, 0, 2, 1, Qt::AlignVCenter);
    }
    if (stacked) {
        grid->addWidget(m_control, 2, 0, Qt::AlignLeft);
    } else {
        // The control spans both text rows, so it is centred against label and description
        // together; the stretch on column 0 pushes it to the right edge.
        grid->addWidget(m_control, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
        grid->setColumnStretch(0, 1);
    }
}

SmallSwitch::SmallSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the switch, but a click toggles it without taking the focus.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(38, 23);
    kitstyle::followTheme(this);
}

void SmallSwitch::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    const QRectF track = QRectF(rect()).adjusted(1, 2, -1, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? palette.accent : kitstyle::withAlpha(palette.muted, 0.35));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // In the 38 x 23 box the track is 36 x 19, which makes the thumb 15 across. Its left edge is
    // at 3 when off and at 37 - 2 - 15 = 20 when on, 2 pixels inside the track either way.
    const double diameter = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - diameter : track.left() + 2;
    QColor thumb(Qt::white);
    if (!isEnabled())
        thumb.setAlphaF(0.6);
    painter.setBrush(thumb);
    painter.drawEllipse(QRectF(x, track.top() + 2, diameter, diameter));
    if (focusring::shown(this))
        focusring::paint(painter, QRectF(rect()), 11);
}

FontSizeStepper::FontSizeStepper(AppSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_smaller(new KitButton(QStringLiteral("Smaller"), glyph::remove, KitButton::Look::icon))
    , m_size(new QLabel)
    , m_larger(new KitButton(QStringLiteral("Larger"), glyph::add, KitButton::Look::icon))
    , m_reset(new KitButton(QStringLiteral("Reset")))
{
    m_smaller->setObjectName(QStringLiteral("smallerButton"));
    m_larger->setObjectName(QStringLiteral("largerButton"));
    m_reset->setObjectName(QStringLiteral("resetFontButton"));
    m_size->setFixedWidth(44);
    m_size->setAlignment(Qt::AlignCenter);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_smaller);
    row->addWidget(m_size);
    row->addWidget(m_larger);
    row->addSpacing(4);
    row->addWidget(m_reset);
    connect(m_smaller, &QAbstractButton::clicked, &settings, &AppSettings::zoomOut);
    connect(m_larger, &QAbstractButton::clicked, &settings, &AppSettings::zoomIn);
    connect(m_reset, &QAbstractButton::clicked, &settings, &AppSettings::resetZoom);
    // The clicks above only change the settings; the text and the button states follow through
    // this signal, so a size changed elsewhere shows here too.
    connect(&settings, &AppSettings::changed, this, &FontSizeStepper::refresh);
    refresh();
}

// The text is rounded, but the buttons compare the exact size. A size of 12.5 reads "13 pt", and
// Reset stays enabled for a size that merely rounds to the default.
void FontSizeStepper::refresh()
{
    const double size = m_settings.fontSize();
    m_size->setText(QStringLiteral("%1 pt").arg(std::lround(size)));
    m_smaller->setEnabled(size > AppSettings::minFontSize);
    m_larger->setEnabled(size < AppSettings::maxFontSize);
    m_reset->setEnabled(size != AppSettings::defaultFontSize);
}

} // namespace dexaro
