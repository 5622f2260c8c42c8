/*
 * Builds and runs the dialog in which a day and a time are picked. The day lives in m_day, which
 * calendar clicks and the "Now" button both update through setDay(), so the heading follows it.
 * The time has no copy here: the three boxes hold it until chosenTime() reads them, and
 * chosenDateTime() joins the two as local time. Accepting or rejecting only ends the dialog, so a
 * caller reads the result afterwards. Colours are applied apart from the layout, in restyle(),
 * which relies on object names given in the constructor.
 */
#include "ui/date_time_picker/DateTimeDialog.h"

#include "app/theme/Palette.h"
#include "core/timestamp/DatePattern.h"
#include "core/timestamp/TimestampTools.h"
#include "ui/date_time_picker/TimeField.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeStyle.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace dexaro {
namespace {

constexpr char16_t clockGlyph = 0xE8B5;
constexpr char16_t previousGlyph = 0xE408; // chevron_left
constexpr char16_t nextGlyph = 0xE409;     // chevron_right

// Returned without a parent; the widget whose layout it joins becomes its owner. The font size
// matches the digits in TimeField.
QLabel *colon()
{
    auto *label = new QLabel(QStringLiteral(":"));
    label->setFont(codeFont(18.0));
    return label;
}

} // namespace

DateTimeDialog::DateTimeDialog(const QDateTime &initial, Clock clock, QWidget *parent)
    : QDialog(parent)
    , m_clock(std::move(clock))
    , m_heading(new QLabel)
    , m_calendar(new QCalendarWidget)
{
    setWindowTitle(QStringLiteral("Choose date and time"));
    setMaximumWidth(widthLimit);
    // Reads m_clock, not the clock parameter, which has already been moved from. An invalid
    // initial value opens the dialog at the current time.
    const QDateTime local = initial.isValid() ? initial.toLocalTime() : m_clock().toLocalTime();
    const QTime time = local.time();

    m_heading->setObjectName(QStringLiteral("heading"));
    m_heading->setFont(kitstyle::mediumTitle(this));

    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setDateRange(firstDay(), lastDay());
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    // Keeps month and day names in English whatever the system locale is.
    m_calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Connected before the first setSelectedDate() below. setDay() does not touch the calendar, so
    // the two cannot call each other in a loop.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            [this] { setDay(m_calendar->selectedDate()); });

    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("divider"));
    divider->setFixedHeight(1);
    // The frame has no line style of its own; the divider is visible only through this fill, whose
    // Window colour restyle() sets to the border colour.
    divider->setAutoFillBackground(true);

    // The second argument is the largest value allowed and also the point where the arrow keys
    // wrap. With 23, 59 and 59 the boxes can only yield a valid QTime.
    m_hours = new TimeField(time.hour(), 23, QStringLiteral("Hours"));
    m_minutes = new TimeField(time.minute(), 59, QStringLiteral("Minutes"));
    m_seconds = new TimeField(time.second(), 59, QStringLiteral("Seconds"));
    m_hours->setObjectName(QStringLiteral("hours"));
    m_minutes->setObjectName(QStringLiteral("minutes"));
    m_seconds->setObjectName(QStringLiteral("seconds"));

    auto *clockIcon = new QLabel(QString(QChar(clockGlyph)));
    clockIcon->setFont(kitstyle::iconFont(18));
    auto *timeLabel = new QLabel(QStringLiteral("Time"));
    auto *firstColon = colon();
    auto *secondColon = colon();
    // Kept in a list because these labels take their muted colour from the palette, which
    // restyle() must set again for each of them.
    m_mutedLabels = {clockIcon, timeLabel, firstColon, secondColon};
    auto *timeRow = new QHBoxLayout;
    timeRow->setSpacing(6);
    timeRow->addWidget(clockIcon);
    timeRow->addWidget(timeLabel);
    timeRow->addStretch(1);
    timeRow->addWidget(m_hours);
    timeRow->addWidget(firstColon);
    timeRow->addWidget(m_minutes);
    timeRow->addWidget(secondColon);
    timeRow->addWidget(m_seconds);

    auto *now = new KitButton(QStringLiteral("Now"));
    auto *cancel = new KitButton(QStringLiteral("Cancel"));
    auto *done = new QPushButton(QStringLiteral("Done"));
    now->setObjectName(QStringLiteral("now"));
    now->setMinimumWidth(now->sizeHint().width() + 4); // room for the label's rounding
    cancel->setObjectName(QStringLiteral("cancel"));
    done->setObjectName(QStringLiteral("done"));
    // As the default button, it lets Enter in a time box accept the dialog. The box need not lose
    // focus first, since its value is clamped whenever it is read.
    done->setDefault(true);
    done->setCursor(Qt::PointingHandCursor);
    done->setMinimumHeight(KitButton::buttonHeight + 4);
    connect(now, &KitButton::clicked, this, &DateTimeDialog::setToNow);
    connect(cancel, &KitButton::clicked, this, &QDialog::reject);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(now);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(done);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    column->addWidget(m_heading);
    column->addWidget(m_calendar);
    column->addWidget(divider);
    column->addLayout(timeRow);
    column->addSpacing(4);
    column->addLayout(buttons);

    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    // Has to come after setWidget(), which switches automatic filling on for the widget it is
    // given.
    content->setAutoFillBackground(false); // the page surface shows through
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    kitstyle::followTheme(scroll, [scroll] { kitstyle::styleScrollBars(scroll); });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // Opens tall enough for the whole content. If the window ends up shorter, the scroll area
    // scrolls vertically.
    resize(widthLimit, content->sizeHint().height());

    // Only the day is clamped, not the time: 3 May 1850 at 14:20 opens as 1 January 1900 at 14:20.
    // setDay() is called directly because a new calendar already has today selected, so selecting
    // today would emit no change and leave m_day and the heading empty.
    setDay(qBound(firstDay(), local.date(), lastDay()));
    m_calendar->setSelectedDate(m_day);
    // Comes last because restyle() uses the muted labels, the calendar and the divider, and can
    // find the divider only once the layouts have made it a descendant of this dialog.
    kitstyle::followTheme(this, [this] { restyle(); });
}

QDateTime DateTimeDialog::chosenDateTime() const
{
    return TimestampTools::localDateTime(m_day, chosenTime());
}

QTime DateTimeDialog::chosenTime() const
{
    return QTime(m_hours->value(), m_minutes->value(), m_seconds->value());
}

void DateTimeDialog::setToNow()
{
    // The clock is read once, so day and time belong to the same instant. Separate readings around
    // midnight could pair the old day with the new time.
    const QDateTime now = m_clock().toLocalTime();
    setDay(now.date());
    m_calendar->setSelectedDate(now.date());
    // Browsing to another month leaves the selected day alone, so today may already be selected
    // but out of view. Setting the page brings its month back.
    m_calendar->setCurrentPage(now.date().year(), now.date().month());
    m_hours->setValue(now.time().hour());
    m_minutes->setValue(now.time().minute());
    m_seconds->setValue(now.time().second());
}

void DateTimeDialog::setDay(QDate day)
{
    // An invalid date leaves the previous day and heading in place, so m_day stays valid once the
    // constructor has set it.
    if (!day.isValid())
        return;
    m_day = day;
    m_heading->setText(datePattern::format(day, QStringLiteral("EEEE, d MMMM y")));
}

void DateTimeDialog::restyle()
{
    const Palette &p = Palette::current();
    QPalette colours = palette();
    // The popup colour is used only when fully opaque; with an alpha of 254 or less the window
    // colour takes its place. The result also becomes the calendar grid's background below.
    colours.setColor(QPalette::Window, p.popup.alpha() == 255 ? p.popup : p.window);
    colours.setColor(QPalette::WindowText, p.text);
    colours.setColor(QPalette::Base, p.window);
    colours.setColor(QPalette::Text, p.text);
    colours.setColor(QPalette::PlaceholderText, p.muted);
    setPalette(colours);
    setAutoFillBackground(true);
    const QColor background = colours.color(QPalette::Window);
    for (QLabel *label : std::as_const(m_mutedLabels)) {
        QPalette muted = label->palette();
        muted.setColor(QPalette::WindowText, p.muted);
        label->setPalette(muted);
    }
    // Looked up by the name given in the constructor, so the two strings must stay the same.
    auto *divider = findChild<QFrame *>(QStringLiteral("divider"));
    QPalette dividerColours = divider->palette();
    dividerColours.setColor(QPalette::Window, p.border);
    divider->setPalette(dividerColours);

    const QString text = kitstyle::css(p.text);
    const QString field = kitstyle::css(p.field);
    // A single arg() call fills the markers in argument order, from %1 for the text colour to %8
    // for the background, so a new colour belongs at the end. The accent, %5, marks the selected
    // day, the focused box and the "Done" button; %7 is the same accent made 12% lighter for
    // hovering.
    setStyleSheet(
        QStringLiteral("QScrollArea, QWidget#content { background: transparent; }"
                       "QCalendarWidget QWidget#qt_calendar_navigationbar { background: transparent; }"
                       "QCalendarWidget QToolButton { color: %1; background: transparent; border: none; "
                       "border-radius: 6px;"
                       " padding: 4px 6px; font-weight: 600; }"
                       "QCalendarWidget QToolButton:hover { background: %2; }"
                       "QCalendarWidget QToolButton::menu-indicator { image: none; }"
                       "QCalendarWidget QSpinBox { color: %1; background: %3; border: 1px solid %4; "
                       "border-radius: 6px; }"
                       "QCalendarWidget QAbstractItemView { background: %8; color: %1; outline: 0;"
                       " selection-background-color: %5; selection-color: white; border: none; }"
                       "QCalendarWidget QAbstractItemView:disabled { color: %6; }"
                       "QLineEdit { background: %3; color: %1; border: 1px solid %4; border-radius: 8px; "
                       "padding: 4px 0; }"
                       "QLineEdit:focus { border-color: %5; }"
                       "QPushButton#done { background: %5; color: white; border: none; border-radius: 8px;"
                       " padding: 6px 18px; font-weight: 600; }"
                       "QPushButton#done:hover { background: %7; }")
            .arg(text, kitstyle::css(p.subtle), field, kitstyle::css(p.border), kitstyle::css(p.accent),
                 kitstyle::css(p.muted), kitstyle::css(p.accent.lighter(112)), kitstyle::css(background)));
    // These are the names Qt gives its own month buttons. If one is not found, that button keeps
    // its default arrow. The icons are made for one text colour, so they are built again on each
    // restyle.
    for (const auto &[name, glyphCode] :
         {std::pair{"qt_calendar_prevmonth", previousGlyph}, std::pair{"qt_calendar_nextmonth", nextGlyph}}) {
        if (auto *arrow = m_calendar->findChild<QToolButton *>(QLatin1String(name)))
            arrow->setIcon(kitstyle::glyphIcon(glyphCode, p.text, 20));
    }

    // Weekends in the ordinary text colour; the header in the muted one.
    QTextCharFormat dayFormat;
    dayFormat.setForeground(p.text);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, dayFormat);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, dayFormat);
    QTextCharFormat headerFormat;
    headerFormat.setForeground(p.muted);
    headerFormat.setBackground(Qt::transparent);
    m_calendar->setHeaderTextFormat(headerFormat);
}

} // namespace dexaro
