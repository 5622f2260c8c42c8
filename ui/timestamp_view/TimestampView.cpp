/*
 * Converts in two independent directions on one page. Typed text goes through redrawReading to the
 * upper card, and m_selected goes through redrawSelection to the lower one; neither changes the
 * other. Both take the present moment from m_clock, so a page given a fixed clock shows repeatable
 * results. The constructor connects the signals and then fills both cards with the current time.
 */
#include "ui/timestamp_view/TimestampView.h"
#include "ui/kit/components/ScrollPage.h"

#include "core/errors/ToolException.h"
#include "core/timestamp/DatePattern.h"
#include "core/timestamp/TimestampTools.h"
#include "ui/date_time_picker/DateTimePicker.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/OutlinedBox.h"
#include "ui/kit/components/SectionCard.h"
#include "ui/kit/components/StatusBanner.h"
#include "ui/kit/components/ValueField.h"
#include "ui/kit/components/ValueRow.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dexaro {
namespace {

constexpr int labelWidth = 130;
// Lies in Unicode's Private Use Area, so it shows as an icon only in a font that defines it.
constexpr char16_t calendarGlyph = 0xE935;

// Made without a parent; adding the row to a card puts it into the widget tree. The object name is
// kept apart from the label because two rows share the label "UTC (ISO 8601)".
ValueRow *row(const char *label, const char *name)
{
    auto *valueRow = new ValueRow(QString::fromLatin1(label), QString(), labelWidth);
    valueRow->setObjectName(QLatin1String(name));
    return valueRow;
}

} // namespace

// Members initialise in the order of their declaration, and m_clock is declared before m_selected,
// whose initialiser calls it. The parameter has been moved from by then, so only the member may be
// used.
TimestampView::TimestampView(QWidget *parent, Clock clock)
    : QWidget(parent)
    , m_clock(std::move(clock))
    , m_selected(m_clock().toLocalTime())
    , m_input(new ValueField(QStringLiteral("Unix timestamp, in seconds or milliseconds")))
    , m_readAs(row("Read as", "readAs"))
    , m_utc(row("UTC (ISO 8601)", "utc"))
    , m_local(row("Local", "local"))
    , m_relative(row("Relative", "relative"))
    , m_error(new StatusBanner)
    , m_pickButton(new KitButton(QString(), calendarGlyph, KitButton::Look::iconText))
    , m_seconds(row("Seconds", "seconds"))
    , m_milliseconds(row("Milliseconds", "milliseconds"))
    , m_selectionUtc(row("UTC (ISO 8601)", "selectionUtc"))
{
    m_input->setObjectName(QStringLiteral("timestampInput"));
    // Hints shape an on-screen keyboard but reject nothing; whether the text is a timestamp is
    // decided by the parser in redrawReading.
    m_input->edit()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    KitButton *inputNow = ValueField::button(QStringLiteral("Now"));
    inputNow->setObjectName(QStringLiteral("inputNow"));
    inputNow->setMinimumWidth(inputNow->sizeHint().width() + 4); // room for the label's rounding
    m_input->setTrailing(inputNow);
    m_error->setObjectName(QStringLiteral("error"));

    auto *toDate = new SectionCard(QStringLiteral("Timestamp to date"));
    toDate->addWidget(m_input);
    // The casts give the braced list one element type, which the compiler cannot deduce from
    // different widget classes.
    for (QWidget *child :
         {static_cast<QWidget *>(m_readAs), static_cast<QWidget *>(m_utc), static_cast<QWidget *>(m_local),
          static_cast<QWidget *>(m_relative), static_cast<QWidget *>(m_error)})
        toDate->addWidget(child);

    m_pickButton->setObjectName(QStringLiteral("pickDateTime"));
    auto *selectionNow = new KitButton(QStringLiteral("Now"));
    selectionNow->setObjectName(QStringLiteral("selectionNow"));
    selectionNow->setMinimumWidth(selectionNow->sizeHint().width() + 4);
    auto *pickRow = new QHBoxLayout;
    pickRow->setSpacing(8);
    pickRow->addWidget(new OutlinedBox(m_pickButton, 8));
    pickRow->addWidget(selectionNow);
    pickRow->addStretch(1);
    auto *toTimestamp = new SectionCard(QStringLiteral("Date to timestamp"));
    toTimestamp->addLayout(pickRow);
    toTimestamp->addWidget(m_seconds);
    toTimestamp->addWidget(m_milliseconds);
    toTimestamp->addWidget(m_selectionUtc);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("timestampContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toDate);
    column->addWidget(toTimestamp);
    column->addStretch(1);
    QScrollArea *scroll = scrollPage(content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    connect(m_input, &ValueField::textChanged, this, &TimestampView::redrawReading);
    // Writes into the field instead of the rows, so the button takes the same path as typing.
    connect(inputNow, &KitButton::clicked, this,
            [this] { m_input->setText(QString::number(TimestampTools::seconds(m_clock()))); });
    connect(m_pickButton, &KitButton::clicked, this, &TimestampView::pickDateTime);
    // Converted to local time first, because the button's label formats the selection as it
    // stands.
    connect(selectionNow, &KitButton::clicked, this,
            [this] { setSelectedDateTime(m_clock().toLocalTime()); });

    // The direct redraw settles which rows are visible without depending on a signal from setText.
    m_input->setText(QString::number(TimestampTools::seconds(m_clock())));
    redrawReading();
    redrawSelection();
}

QMap<QString, SavableField> TimestampView::savableFields()
{
    return {{QStringLiteral("input"), SavableField::of(m_input->edit())}};
}

// An invalid date is ignored and the previous selection stays, so the conversions in
// redrawSelection get a valid date from this path.
void TimestampView::setSelectedDateTime(const QDateTime &selected)
{
    if (!selected.isValid())
        return;
    m_selected = selected;
    redrawSelection();
}

void TimestampView::pickDateTime()
{
    // The callback may run after the page is gone; QPointer is null by then, where a captured this
    // would dangle. An empty result leaves the selection alone. The picker also gets the page's
    // clock, so both agree on the present.
    const QPointer<TimestampView> self(this);
    showDateTimePicker(
        this, m_selected,
        [self](std::optional<QDateTime> chosen) {
            if (self && chosen)
                self->setSelectedDateTime(*chosen);
        },
        m_clock);
}

// Has three outcomes: blank text hides the rows and the banner, readable text shows the four rows,
// and a failure shows only the banner with its message.
void TimestampView::redrawReading()
{
    const QString text = m_input->text();
    bool read = false;
    QString message;
    if (!text.trimmed().isEmpty()) {
        try {
            const TimestampResult result = TimestampTools::parse(text);
            m_readAs->setValue(result.milliseconds ? QStringLiteral("milliseconds")
                                                   : QStringLiteral("seconds"));
            m_utc->setValue(TimestampTools::iso8601(result.utc));
            m_local->setValue(
                datePattern::format(result.utc.toLocalTime(), QStringLiteral("EEEE, d MMMM y, HH:mm:ss")));
            m_relative->setValue(TimestampTools::relative(result.utc, m_clock()));
            // Set only after the last row is filled, so an exception from any step above hides all
            // four rows, including those already updated.
            read = true;
        } catch (...) {
            // Passing on the current exception lets errorMessage work from the original error,
            // although catch (...) gives it no name.
            message = errorMessage(std::current_exception());
        }
    }
    for (ValueRow *valueRow : {m_readAs, m_utc, m_local, m_relative})
        valueRow->setVisible(read);
    m_error->setMessage(message, true);
    m_error->setVisible(!message.isEmpty());
}

// All four texts come from the same m_selected, so they cannot disagree. A selection at
// 12:00:00.250 keeps its 250 in the milliseconds row, while the button's label stops at whole
// seconds.
void TimestampView::redrawSelection()
{
    m_pickButton->setLabel(datePattern::format(m_selected, QStringLiteral("EEE, d MMM y  HH:mm:ss")));
    m_seconds->setValue(QString::number(TimestampTools::seconds(m_selected)));
    m_milliseconds->setValue(QString::number(TimestampTools::milliseconds(m_selected)));
    m_selectionUtc->setValue(TimestampTools::iso8601(m_selected));
}

// Gives no clock, so a page opened this way runs on the default systemClock().
static const ToolPageRegistration registration(Tool::timestamp,
                                               [](QWidget *parent) { return new TimestampView(parent); });

} // namespace dexaro
