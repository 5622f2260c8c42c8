/*
 * Edits a cron expression either as one line or field by field and lists its next runs. The text
 * in m_expression is what counts: redraw() parses it, and the field editors are a second view of
 * it. expressionToFields() and fieldsToExpression() copy in opposite directions, and m_syncing
 * keeps one from setting off the other. m_withSeconds decides whether six or five fields are
 * expected, so the text, the visible editors and the presets all have to change with it. A timer
 * repeats redraw() to keep the times current.
 */
#include "ui/cron_view/CronView.h"
#include "ui/kit/components/ScrollPage.h"

#include "core/cron/CronSchedule.h"
#include "core/cron/CronTimeUntil.h"
#include "core/errors/ToolException.h"
#include "core/timestamp/DatePattern.h"
#include "ui/cron_view/PresetChip.h"
#include "ui/kit/components/CheckLabel.h"
#include "ui/kit/components/ControlBar.h"
#include "ui/kit/components/CopyButton.h"
#include "ui/kit/components/FlowLayout.h"
#include "ui/kit/components/Hint.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/components/StatusBanner.h"
#include "ui/kit/components/ValueField.h"
#include "ui/kit/editor/CodeStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace dexaro {
namespace {

// The expression has six fields when secondsOnly is set and five otherwise; applyPreset() relies
// on that count to decide whether a seconds field must be added.
struct Preset
{
    const char *label;
    const char *expression;
    bool secondsOnly;
};

constexpr Preset presets[] = {
    {"Every second", "* * * * * *", true},       {"Every 10 seconds", "*/10 * * * * *", true},
    {"Every minute", "* * * * *", false},        {"Every 5 minutes", "*/5 * * * *", false},
    {"Every 15 minutes", "*/15 * * * *", false}, {"Hourly", "0 * * * *", false},
    {"Daily at midnight", "0 0 * * *", false},   {"Weekdays at 09:00", "0 9 * * 1-5", false},
    {"Weekly on Sunday", "0 0 * * 0", false},    {"Monthly on the 1st", "0 0 1 * *", false},
    {"Yearly on 1 January", "0 0 1 1 *", false},
};

// Runs of white space count as one separator and blanks at the ends give no empty parts, so " 0  9
// * * 1-5 " still has five. Blank text gives an empty list.
QStringList splitOnWhiteSpace(const QString &text)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    return text.split(whiteSpace, Qt::SkipEmptyParts);
}

// Builds a name without spaces from the visible label: a label "Day of month" would give
// "field_day_of_month". Changing a label therefore changes the object name too.
QString objectNameOf(CronField field)
{
    return QStringLiteral("field_") + cronField::label(field).toLower().replace(u' ', u'_');
}

} // namespace

// The clock is passed in, so the current time can be controlled from outside; redraw() asks it for
// the time on each call.
CronView::CronView(QWidget *parent, Clock clock)
    : QWidget(parent)
    , m_clock(std::move(clock))
    , m_secondsBox(new CheckLabel(QStringLiteral("Include seconds")))
    , m_utcBox(new CheckLabel(QStringLiteral("Show times in UTC")))
    , m_expression(new ValueField)
    , m_banner(new StatusBanner)
    , m_runsHeading(new QLabel)
    , m_neverRuns(
          new Hint(QStringLiteral("This schedule never runs (no matching date in the next 30 years).")))
    , m_refresh(new QTimer(this))
{
    m_secondsBox->setObjectName(QStringLiteral("includeSeconds"));
    m_utcBox->setObjectName(QStringLiteral("showUtc"));
    auto *controls = new ControlBar;
    controls->addControl(m_secondsBox);
    controls->addControl(m_utcBox);

    m_expression->setObjectName(QStringLiteral("expression"));
    auto *copy = new CopyButton(QStringLiteral("Copy"));
    copy->setObjectName(QStringLiteral("copyExpression"));
    copy->setIconOnly(true);
    // The text is fetched when Copy asks for it, so the button needs no update when the expression
    // changes.
    copy->setTextSource([this] { return std::optional<QString>(expression()); });
    m_expression->setTrailing(copy);
    m_banner->setObjectName(QStringLiteral("banner"));
    m_runsHeading->setObjectName(QStringLiteral("runsHeading"));
    m_neverRuns->setObjectName(QStringLiteral("neverRuns"));

    auto *generatorHeading = new QLabel(QStringLiteral("Generator"));
    m_headings = {generatorHeading, m_runsHeading};
    for (QLabel *heading : std::as_const(m_headings))
        heading->setFont(kitstyle::smallTitle(this));

    auto *runs = new QWidget;
    auto *runList = new QVBoxLayout(runs);
    runList->setContentsMargins(0, 0, 0, 0);
    runList->setSpacing(6);
    // The rows are created once and reused: redraw() fills the ones it needs and hides the others.
    // Runs beyond this number would not be shown.
    for (int i = 0; i < CronSchedule::defaultRunCount; ++i) {
        RunRow run{new QWidget, new QLabel, new QLabel};
        run.row->setObjectName(QStringLiteral("run%1").arg(i));
        run.time->setFont(codeFont(13.0));
        run.time->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        run.until->setFont(kitstyle::smallBody(this));
        auto *line = new QHBoxLayout(run.row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(run.time, 1);
        line->addWidget(run.until);
        runList->addWidget(run.row);
        m_runRows.append(run);
    }

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 16);
    column->setSpacing(12);
    column->addWidget(controls);
    column->addWidget(m_expression);
    column->addWidget(m_banner);
    column->addSpacing(4);
    column->addWidget(generatorHeading);
    column->addWidget(buildPresets());
    column->addWidget(buildFieldEditors());
    column->addWidget(new Hint(QStringLiteral(
        "Each field takes *, a value, a list (1,15), a range (1-5) or a step (*/10, 0-30/5).")));
    column->addSpacing(4);
    column->addWidget(m_runsHeading);
    column->addWidget(m_neverRuns);
    column->addWidget(runs);
    column->addStretch(1);

    QScrollArea *scroll = scrollPage(content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    connect(m_secondsBox, &CheckLabel::toggled, this, &CronView::setWithSeconds);
    connect(m_utcBox, &CheckLabel::toggled, this, &CronView::setUtc);
    connect(m_expression, &ValueField::textChanged, this, &CronView::expressionToFields);
    // The editors exist only after buildFieldEditors() has run above; connecting earlier would use
    // empty slots.
    for (ValueField *editor : m_fieldEditors)
        connect(editor, &ValueField::textChanged, this, &CronView::fieldsToExpression);
    m_refresh->setObjectName(QStringLiteral("refresh"));
    connect(m_refresh, &QTimer::timeout, this, &CronView::redraw);
    // restyle() walks the headings, run rows and field columns, so this has to follow their
    // creation.
    kitstyle::followTheme(this, [this] { restyle(); });

    m_expression->setText(initialExpression());
    // Hides the seconds column and chips if they are not wanted, before the first fill. The
    // explicit expressionToFields() after it fills the editors even if setting the text signalled
    // no change.
    updateForSeconds();
    expressionToFields();
    // Time passes without any signal from the widgets, so the timer moves the list on and renews
    // the remaining times.
    m_refresh->start(refreshMs);
}

QWidget *CronView::buildPresets()
{
    auto *chips = new QWidget;
    auto *flow = new FlowLayout(8, 8, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Preset &preset : presets) {
        auto *chip = new PresetChip(QString::fromLatin1(preset.label));
        const QString expression = QString::fromLatin1(preset.expression);
        // Each connection holds its own copy of the expression. The chip itself is stored with
        // secondsOnly, so that updateForSeconds() can show or hide it later.
        connect(chip, &PresetChip::clicked, this, [this, expression] { applyPreset(expression); });
        flow->addWidget(chip);
        m_presets.append({chip, preset.secondsOnly});
    }
    return chips;
}

// Creates a labelled editor for each field, the seconds included even when they are off;
// updateForSeconds() only hides that column. The editors are not connected here, which the
// constructor does afterwards.
QWidget *CronView::buildFieldEditors()
{
    auto *editors = new QWidget;
    auto *flow = new FlowLayout(12, 12, editors);
    flow->setContentsMargins(0, 4, 0, 4);
    for (CronField field : cronField::all()) {
        auto *fieldColumn = new QWidget;
        fieldColumn->setFixedWidth(fieldEditorWidth);
        auto *label = new QLabel(cronField::label(field));
        label->setFont(kitstyle::smallBody(this));
        auto *editor = new ValueField(QStringLiteral("*"));
        editor->setObjectName(objectNameOf(field));
        editor->setNote(cronField::range(field));
        auto *stack = new QVBoxLayout(fieldColumn);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(4);
        stack->addWidget(label);
        stack->addWidget(editor);
        flow->addWidget(fieldColumn);
        // The enum value is the array index, so the values of CronField must start at 0 and stay
        // below the array size.
        m_fieldEditors[std::size_t(field)] = editor;
        m_fieldColumns[std::size_t(field)] = fieldColumn;
    }
    return editors;
}

// The field editors are derived from the expression, so its text is enough to fill them again.
QMap<QString, SavableField> CronView::savableFields()
{
    return {{QStringLiteral("expression"), SavableField::of(m_expression->edit())}};
}

QString CronView::expression() const
{
    return m_expression->text();
}

// Gives the fields in the order in which they stand in the expression. Dropping the first one is
// right only as long as the seconds lead cronField::all().
QList<CronField> CronView::fieldOrder() const
{
    QList<CronField> order = cronField::all();
    if (!m_withSeconds)
        order.removeFirst();
    return order;
}

void CronView::setWithSeconds(bool withSeconds)
{
    // Also ends the loop through the checkbox: setChecked() below emits toggled, which calls this
    // method again with the value already stored.
    if (withSeconds == m_withSeconds)
        return;
    // The text was written for the old mode, so it must be expanded before m_withSeconds changes.
    const QStringList parts = splitOnWhiteSpace(CronSchedule::expand(expression(), m_withSeconds));
    m_withSeconds = withSeconds;
    if (m_secondsBox->isChecked() != withSeconds)
        m_secondsBox->setChecked(withSeconds);
    updateForSeconds();
    redraw();
    // Five fields gain a leading "0" and six lose their first, so a valid
    // expression stays valid; anything else is left for the user to fix.
    if (withSeconds && parts.size() == 5)
        m_expression->setText(QStringLiteral("0 ") + parts.join(u' '));
    else if (!withSeconds && parts.size() == 6)
        m_expression->setText(parts.mid(1).join(u' '));
    // Needed when neither branch above changed the text: the number of expected fields is
    // different now, so the editors are compared with it again.
    expressionToFields();
}

// Updating the checkbox may call this method once more, but by then the box agrees with the value
// and the chain stops.
void CronView::setUtc(bool utc)
{
    m_utc = utc;
    if (m_utcBox->isChecked() != utc)
        m_utcBox->setChecked(utc);
    redraw();
}

void CronView::applyPreset(const QString &preset)
{
    const bool fiveFields = splitOnWhiteSpace(preset).size() == 5;
    m_expression->setText(m_withSeconds && fiveFields ? QStringLiteral("0 ") + preset : preset);
}

void CronView::updateForSeconds()
{
    m_expression->edit()->setPlaceholderText(QStringLiteral("Cron expression: ") +
                                             (m_withSeconds
                                                  ? QStringLiteral("second minute hour day month weekday")
                                                  : QStringLiteral("minute hour day month weekday")));
    m_fieldColumns[std::size_t(CronField::second)]->setVisible(m_withSeconds);
    for (const auto &[chip, secondsOnly] : std::as_const(m_presets))
        chip->setVisible(!secondsOnly || m_withSeconds);
}

// Copies the expression into the editors if it has the expected number of parts. Otherwise, for
// instance halfway through typing, they keep their last contents and redraw() reports what the
// parser says.
void CronView::expressionToFields()
{
    if (m_syncing)
        return;
    const QStringList parts = splitOnWhiteSpace(CronSchedule::expand(expression(), m_withSeconds));
    const QList<CronField> order = fieldOrder();
    // Without the guard the first changed editor would rewrite the expression. Going from "0 9 * *
    // 1-5" to "0 0 1 * *", setting the hour would produce "0 0 * * 1-5" and overwrite the new text
    // before the day was copied.
    m_syncing = true;
    if (parts.size() == order.size()) {
        for (qsizetype i = 0; i < order.size(); ++i) {
            ValueField *editor = fieldEditor(order[i]);
            if (editor->text() != parts[i])
                editor->setText(parts[i]);
        }
    }
    m_syncing = false;
    redraw();
}

// Joins the visible editors into one line. A blank editor counts as "*", so the number of fields
// stays right: "0", "9", two blanks and "1-5" give "0 9 * * 1-5". The blank editor itself stays
// blank, because the guard stops the way back.
void CronView::fieldsToExpression()
{
    if (m_syncing)
        return;
    QStringList parts;
    for (CronField field : fieldOrder()) {
        const QString text = fieldEditor(field)->text().trimmed();
        parts.append(text.isEmpty() ? QStringLiteral("*") : text);
    }
    m_syncing = true;
    m_expression->setText(parts.join(u' '));
    m_syncing = false;
    // The guard made expressionToFields() return early, and with it the redraw it would have done.
    redraw();
}

// Rebuilds the banner, the heading and the run rows from the current text. It changes neither the
// expression nor the editors, so the timer can call it while the user is typing.
void CronView::redraw()
{
    const QDateTime localNow = m_clock().toLocalTime();
    // Both values are the same instant; only the zone differs. The clock is read once, so the runs
    // and the remaining times refer to one moment.
    const QDateTime now = m_utc ? localNow.toUTC() : localNow;
    m_runsHeading->setText(QStringLiteral("Next runs (%1)")
                               .arg(m_utc ? QStringLiteral("UTC") : localNow.timeZoneAbbreviation()));
    QList<QDateTime> runs;
    bool parsed = false;
    try {
        const CronSchedule schedule = CronSchedule::parse(expression(), m_withSeconds);
        m_banner->setMessage(schedule.describe(), false);
        runs = schedule.nextRuns(now);
        // Set last, so an exception from parse(), describe() or nextRuns() leaves it false.
        parsed = true;
    } catch (...) {
        m_banner->setMessage(errorMessage(std::current_exception()), true);
    }
    // An empty list alone is not enough for this hint, since a failed parse leaves the list empty
    // as well; that case shows the error in the banner instead.
    m_neverRuns->setVisible(parsed && runs.isEmpty());
    const QString pattern = m_withSeconds ? QStringLiteral("EEE, d MMM yyyy  HH:mm:ss")
                                          : QStringLiteral("EEE, d MMM yyyy  HH:mm");
    for (qsizetype i = 0; i < m_runRows.size(); ++i) {
        const RunRow &row = m_runRows[i];
        // With three runs, rows 0 to 2 are filled and the rest are hidden, which also keeps
        // runs[i] within bounds.
        const bool shown = i < runs.size();
        row.row->setVisible(shown);
        if (!shown)
            continue;
        row.time->setText(datePattern::format(runs[i], pattern));
        row.until->setText(cronTimeUntil(runs[i], now));
    }
}

void CronView::restyle()
{
    const Palette &p = Palette::current();
    // Changes a copy of the widget's palette and sets it back, so the other colour roles are kept.
    // The selection colours matter for the run times, whose text can be selected.
    auto colour = [](QWidget *widget, const QColor &colour) {
        QPalette colours = widget->palette();
        colours.setColor(QPalette::WindowText, colour);
        colours.setColor(QPalette::Highlight, Palette::current().selection);
        colours.setColor(QPalette::HighlightedText, Palette::current().text);
        widget->setPalette(colours);
    };
    for (QLabel *heading : std::as_const(m_headings))
        colour(heading, p.text);
    for (const RunRow &row : std::as_const(m_runRows)) {
        colour(row.time, p.text);
        colour(row.until, p.muted);
    }
    // Qt passes a palette on to child widgets, so colouring the column also reaches the label
    // inside it.
    for (QWidget *fieldColumn : m_fieldColumns)
        colour(fieldColumn, p.text);
}

// Registers the page during static initialisation. The factory passes no clock, so the
// constructor's default is used.
static const ToolPageRegistration registration(Tool::cron,
                                               [](QWidget *parent) { return new CronView(parent); });

} // namespace dexaro
