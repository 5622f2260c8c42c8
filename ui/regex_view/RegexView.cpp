/*
 * Builds a regex test page and runs its searches apart from the editing. Edits to pattern, test
 * text, flags or replacement restart a debounce timer; when it fires, startRun() gathers a
 * request, hands it to RegexEngine and waits through a QFutureWatcher. applyOutcome() or
 * applyFailure() then stores the result and updates the match list and highlights, and refresh()
 * brings the banners, titles and labels in line with the stored state. m_runCounter ties each
 * result to its run, so one that arrives after a newer run has begun is counted and dropped.
 */
#include "ui/regex_view/RegexView.h"

#include "ui/kit/Kit.h"
#include "ui/regex_view/MatchList.h"
#include "ui/regex_view/MatchListModel.h"
#include "ui/regex_view/PatternColours.h"
#include "ui/regex_view/SyntaxSheet.h"

#include "app/theme/Palette.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace dexaro {

const QString RegexView::initialTest = QStringLiteral("Contact: ann@example.com, bob@example.org");
const QString RegexView::samplePattern = QStringLiteral("(\\w+)@(\\w+)\\.(com|org)");
const QString RegexView::sampleTest =
    QStringLiteral("Write to ann@example.com or bob@example.org; carol@example.net is not matched.");
const QString RegexView::timeOutMessage =
    QStringLiteral("Stopped after 1 second because the pattern is backtracking heavily.");

namespace {

CheckLabel *flagBox(const QString &label, bool checked, const char *objectName)
{
    auto *box = new CheckLabel(label, checked);
    box->setObjectName(QLatin1String(objectName));
    return box;
}

} // namespace

// Members are initialised in declaration order, so m_test, m_matchModel and m_sheet have to be
// declared before the widgets built from them.
RegexView::RegexView(QWidget *parent)
    : QWidget(parent)
    , m_pattern(new ValueField(QStringLiteral("Regular expression, for example (\\w+)@(\\w+)\\.com")))
    , m_replacement(new ValueField(QStringLiteral("Replacement, for example $1")))
    , m_test(new TextController(initialTest, this))
    , m_testField(new CodeField(m_test))
    , m_replaceBox(flagBox(QStringLiteral("Replace"), false, "replace"))
    , m_errorBanner(new StatusBanner)
    , m_timeOutBanner(new StatusBanner(timeOutMessage))
    , m_matchesPane(new Pane(QStringLiteral("Matches")))
    , m_matchModel(new MatchListModel(this))
    , m_matchList(new MatchList(m_matchModel))
    , m_matcherLabel(new Hint)
    , m_replaced(new OutputPane(QStringLiteral("Replaced")))
    , m_sheetButton(new KitButton(QStringLiteral("Syntax")))
    , m_sheet(new SyntaxSheet)
    , m_sheetBox(new OutlinedBox(m_sheet))
{
    m_pattern->setObjectName(QStringLiteral("pattern"));
    m_replacement->setObjectName(QStringLiteral("replacement"));
    m_replacement->setFixedWidth(260);
    m_testField->setObjectName(QStringLiteral("test"));
    m_testField->setHint(QStringLiteral("Text to match the pattern against."));
    m_errorBanner->setObjectName(QStringLiteral("errorBanner"));
    m_timeOutBanner->setObjectName(QStringLiteral("timeOutBanner"));
    m_matchesPane->setObjectName(QStringLiteral("matchesPane"));
    m_matchList->setObjectName(QStringLiteral("matchList"));
    m_matcherLabel->setObjectName(QStringLiteral("matcherLabel"));
    m_matcherLabel->setWordWrap(false); // two words; wrapped they crowd the pane's title row
    m_replaced->setObjectName(QStringLiteral("replaced"));
    m_replaced->output()->setHint(QStringLiteral("The result appears here."));

    auto *controls = new ControlBar;
    // When the window is short, the panes give way, never the wrapped options.
    controls->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto *ignoreCase = flagBox(QStringLiteral("Ignore case"), m_flags.ignoreCase, "ignoreCase");
    auto *multiline = flagBox(QStringLiteral("Multiline"), m_flags.multiline, "multiline");
    auto *dotAll = flagBox(QStringLiteral("Dot matches newline"), m_flags.dotAll, "dotAll");
    auto *unicode = flagBox(QStringLiteral("Unicode"), m_flags.unicode, "unicode");
    connect(ignoreCase, &CheckLabel::toggled, this, [this](bool on) { setFlags(m_flags.copyWith(on)); });
    connect(multiline, &CheckLabel::toggled, this,
            [this](bool on) { setFlags(m_flags.copyWith(std::nullopt, on)); });
    connect(dotAll, &CheckLabel::toggled, this,
            [this](bool on) { setFlags(m_flags.copyWith(std::nullopt, std::nullopt, on)); });
    auto *unicodeSets = flagBox(QStringLiteral("Unicode sets"), m_flags.unicodeSets, "unicodeSets");
    unicodeSets->setToolTip(
        QStringLiteral("The v flag: set operations (--, &&), nested classes and strings in "
                       "classes. Replaces Unicode, as in JavaScript."));
    // u and v exclude each other, as in JavaScript: checking one unchecks the other.
    connect(unicode, &CheckLabel::toggled, this, [this, unicodeSets](bool on) {
        if (on)
            unicodeSets->setChecked(false);
        // Both flags are passed here, so the result is right whether or not unchecking the other
        // box has already come through its own toggled handler.
        setFlags(
            m_flags.copyWith(std::nullopt, std::nullopt, std::nullopt, on, on ? false : m_flags.unicodeSets));
    });
    connect(unicodeSets, &CheckLabel::toggled, this, [this, unicode](bool on) {
        if (on)
            unicode->setChecked(false);
        setFlags(
            m_flags.copyWith(std::nullopt, std::nullopt, std::nullopt, on ? false : m_flags.unicode, on));
    });
    m_flagBoxes = {{QLatin1Char('i'), ignoreCase},
                   {QLatin1Char('m'), multiline},
                   {QLatin1Char('s'), dotAll},
                   {QLatin1Char('u'), unicode},
                   {QLatin1Char('v'), unicodeSets}};
    // refresh() shows or hides the replacement widgets at once; the replaced text itself needs a
    // new run, because the request only carries a replacement when the box is checked.
    connect(m_replaceBox, &CheckLabel::toggled, this, [this] {
        refresh();
        scheduleRun();
    });
    for (QWidget *control : {static_cast<QWidget *>(ignoreCase), static_cast<QWidget *>(multiline),
                             static_cast<QWidget *>(dotAll), static_cast<QWidget *>(unicode),
                             static_cast<QWidget *>(unicodeSets), static_cast<QWidget *>(m_replaceBox),
                             static_cast<QWidget *>(m_replacement)})
        controls->addControl(control);

    auto *sample = new KitButton(QStringLiteral("Sample"));
    sample->setObjectName(QStringLiteral("sample"));
    connect(sample, &KitButton::clicked, this, &RegexView::loadSample);
    auto *testPane = new Pane(QStringLiteral("Test string"));
    testPane->setObjectName(QStringLiteral("testPane"));
    testPane->addHeaderAction(sample);
    testPane->setBody(m_testField);

    m_matchesPane->addHeaderAction(m_matcherLabel);
    m_matchesPane->setBody(new OutlinedBox(m_matchList));
    auto *results = new QWidget;
    auto *resultsColumn = new QVBoxLayout(results);
    resultsColumn->setContentsMargins(0, 0, 0, 0);
    resultsColumn->setSpacing(12);
    // Height is shared 3 to 2, so 500 pixels split into 300 and 200. While the replaced pane is
    // hidden the matches get it all.
    resultsColumn->addWidget(m_matchesPane, 3);
    resultsColumn->addWidget(m_replaced, 2);

    auto *split = new AdaptiveSplit(testPane, results);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_pattern);
    layout->addWidget(m_sheetBox);
    layout->addWidget(controls);
    layout->addWidget(m_errorBanner);
    layout->addWidget(m_timeOutBanner);
    layout->addWidget(split, 1);

    m_timer.setSingleShot(true);
    m_timer.setInterval(debounceMs);
    connect(&m_timer, &QTimer::timeout, this, &RegexView::startRun);
    connect(m_pattern, &ValueField::textChanged, this, &RegexView::scheduleRun);
    // The lambda reads m_flags and the error spot when it is called, so whoever changes either has
    // to call refreshFormats().
    m_pattern->setFormatter(
        [this](const QString &pattern, int cursor) { return patternFormatsFor(pattern, cursor); });

    // The cheat sheet: closed unless it was left open earlier in this session.
    m_sheetButton->setObjectName(QStringLiteral("syntaxButton"));
    m_sheetButton->setAccessibleName(QStringLiteral("Syntax cheat sheet"));
    m_sheetBox->setObjectName(QStringLiteral("syntaxBox"));
    m_sheetBox->setMaximumHeight(240);
    m_sheetBox->setMinimumHeight(120);
    m_pattern->setTrailing(m_sheetButton);
    // isHidden() looks at the box's own state; isVisible() would also be false while a parent is
    // hidden.
    connect(m_sheetButton, &KitButton::clicked, this, [this] { setSheetOpen(m_sheetBox->isHidden()); });
    connect(m_sheet, &SyntaxSheet::entryChosen, this, &RegexView::insertToken);
    m_pattern->edit()->installEventFilter(this);
    setSheetOpen(SyntaxSheet::openInSession());
    // The button and the sheet come right after the field they serve.
    setTabOrder(m_pattern->edit(), m_sheetButton);
    setTabOrder(m_sheetButton, m_sheet);
    setTabOrder(m_sheet, m_flagBoxes.value(QLatin1Char('i')));
    connect(m_matchList, &MatchList::matchChosen, this, &RegexView::showMatch);
    connect(m_replacement, &ValueField::textChanged, this, &RegexView::scheduleRun);
    // Taken before the connection so that the first notification already has a text to compare
    // with.
    m_lastTest = m_test->document()->snapshot();
    connect(m_test, &TextController::textChanged, this, &RegexView::onTestChanged);
    refresh();
}

RegexView::~RegexView()
{
    // Set only while a run is under way; applyOutcome() and applyFailure() reset it.
    if (m_runningStop)
        m_runningStop->request(); // nobody waits for that result any more
}

QMap<QString, SavableField> RegexView::savableFields()
{
    return {{QStringLiteral("pattern"), SavableField::of(m_pattern->edit())},
            {QStringLiteral("replacement"), SavableField::of(m_replacement->edit())},
            {QStringLiteral("test"), m_test->savable()}};
}

QString RegexView::matchesTitle(const std::optional<RegexOutcome> &outcome)
{
    if (!outcome)
        return QStringLiteral("Matches");
    const qsizetype count = outcome->matches.size();
    // One match gives "1 match", a truncated 1 gives "1+ matches", and none gives "0 matches".
    return QString::number(count) + (outcome->truncated ? QStringLiteral("+") : QString()) +
           (count == 1 && !outcome->truncated ? QStringLiteral(" match") : QStringLiteral(" matches"));
}

void RegexView::onTestChanged()
{
    // Selection moves notify too; only a different text is a change.
    if (m_test->document()->sameText(m_lastTest))
        return;
    m_lastTest = m_test->document()->snapshot();
    scheduleRun();
}

void RegexView::scheduleRun()
{
    // start() on a running timer begins the interval again, so a run starts debounceMs after the
    // last change, and startRun() reads the fields at that time.
    m_timer.start();
}

void RegexView::setFlags(RegexFlags flags)
{
    m_flags = flags;
    m_pattern->refreshFormats(); // u and v change what the tokens are
    scheduleRun();
}

QString RegexView::errorText(const QString &message, const std::optional<PatternErrorSpot> &spot)
{
    return spot ? message + QStringLiteral(" (at column %1)").arg(spot->column) : message;
}

QList<QTextLayout::FormatRange> RegexView::patternFormatsFor(const QString &pattern, int cursor) const
{
    // A spot found for an earlier text would point at the wrong place.
    const std::optional<PatternErrorSpot> spot =
        m_errorSpot && pattern == m_errorPattern ? m_errorSpot : std::nullopt;
    return patternFormats(pattern, m_flags, cursor, spot, Palette::current());
}

void RegexView::showMatch(int row)
{
    // List rows and m_outcome->matches are filled from the same outcome, so the row is an index
    // into both.
    if (!m_outcome || row < 0 || row >= m_outcome->matches.size())
        return;
    // The offsets belong to the text that was searched; after an edit they may not.
    if (m_test->text() != m_testField->highlights()->text())
        return;
    const RegexMatchInfo &match = m_outcome->matches.at(row);
    m_testField->setSelection(match.start, match.end);
}

bool RegexView::eventFilter(QObject *watched, QEvent *event)
{
    // A filter sees the event before the line edit handles it, so the selection can still be read
    // even where losing focus clears it. The event is passed on as usual.
    if (watched == m_pattern->edit() && event->type() == QEvent::FocusOut) {
        const QLineEdit *edit = m_pattern->edit();
        m_patternSelection = {edit->text(), edit->cursorPosition(), 0};
        if (edit->hasSelectedText()) {
            m_patternSelection.start = edit->selectionStart();
            m_patternSelection.length = int(edit->selectedText().size());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RegexView::setSheetOpen(bool open)
{
    m_sheetBox->setVisible(open);
    m_sheetButton->setLabel(open ? QStringLiteral("Hide syntax") : QStringLiteral("Syntax"));
    SyntaxSheet::setOpenInSession(open);
}

void RegexView::insertToken(const SyntaxEntry &entry)
{
    if (!entry.flag.isNull()) {
        // click() goes through the box itself, so its toggled handler updates m_flags and
        // schedules the run, with the u and v exclusion.
        if (CheckLabel *box = m_flagBoxes.value(entry.flag))
            box->click();
        return;
    }
    QLineEdit *edit = m_pattern->edit();
    // Choosing an entry can take the focus out of the field, so the noted selection is put back,
    // but only if the text is still the one it was noted for.
    if (!edit->hasFocus() && edit->text() == m_patternSelection.text) {
        if (m_patternSelection.length > 0)
            edit->setSelection(m_patternSelection.start, m_patternSelection.length);
        else
            edit->setCursorPosition(m_patternSelection.start);
    }
    // Noted before the insert moves the cursor. With at 4, selectFrom 1 and selectLength 3,
    // positions 5 to 7 end up selected; with selectLength 0 the cursor goes to 5, and a negative
    // selectFrom leaves it after the inserted text.
    const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    edit->insert(entry.insert); // replaces the selection; one undo step
    if (entry.selectLength > 0)
        edit->setSelection(at + entry.selectFrom, entry.selectLength);
    else if (entry.selectFrom >= 0)
        edit->setCursorPosition(at + entry.selectFrom);
    edit->setFocus(Qt::OtherFocusReason);
}

void RegexView::loadSample()
{
    // Both changes fall within one debounce, so they lead to one run; flags and replacement stay
    // as they are.
    m_pattern->setText(samplePattern);
    m_test->setText(sampleTest);
}

void RegexView::startRun()
{
    // Counted up even when the pattern turns out to be empty: if run 4 is still going and the
    // field is cleared, the counter is 5 and the late result of run 4 is dropped.
    const int run = ++m_runCounter;
    if (m_runningStop) {
        m_runningStop->request(); // its result would be dropped anyway
        m_runningStop.reset();
    }
    if (m_pattern->text().isEmpty()) {
        m_outcome.reset();
        m_error.reset();
        m_errorSpot.reset();
        m_matchModel->setMatches({});
        m_testField->highlights()->clear();
        refresh();
        return;
    }
    RegexRequest request;
    request.pattern = m_pattern->text();
    request.flags = m_flags;
    request.input = m_test->text();
    if (m_replaceBox->isChecked())
        request.replacement = m_replacement->text();

    // runWithTimeout() can throw before there is a future; such errors end up in applyFailure()
    // like those the future carries.
    RegexEngine::TimedRun timed;
    try {
        timed = RegexEngine::runWithTimeout(request);
    } catch (const RegexSyntaxError &error) {
        // The pattern goes along so that patternFormatsFor() can tell whether the spot still
        // belongs to the text on show.
        applyFailure(run, error.message(), PatternError::locate(request.pattern, request.flags, error),
                     request.pattern);
        return;
    } catch (...) {
        applyFailure(run, dexaro::errorMessage(std::current_exception()));
        return;
    }
    m_runningStop = timed.stop;
    // Child of the view: if the page goes first, the watcher goes with it and the handler below is
    // never called.
    auto *watcher = new QFutureWatcher<RegexOutcome>(this);
    // Connected before setFuture(), so a future that is already finished isn't missed. The input
    // is captured because the editor may have changed by the time the offsets come back.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, run, input = request.input] {
        // Deletion waits for the event loop, so result() can still be read in this handler.
        watcher->deleteLater();
        try {
            // result() throws again what the run threw, which is why it is called inside the try.
            applyOutcome(run, watcher->result(), input);
        } catch (...) {
            applyFailure(run, dexaro::errorMessage(std::current_exception()));
        }
    });
    watcher->setFuture(timed.result);
}

void RegexView::applyOutcome(int run, const RegexOutcome &outcome, const QString &testText)
{
    if (run != m_runCounter) {
        ++m_staleResults; // a newer run has started
        return;
    }
    m_runningStop.reset();
    m_outcome = outcome;
    m_error.reset();
    m_errorSpot.reset();
    m_matchModel->setMatches(outcome.matches, outcome.groupNames, testText);
    QList<HighlightRange> ranges;
    ranges.reserve(outcome.matches.size());
    for (const RegexMatchInfo &match : outcome.matches) {
        // A range without a number is the whole match; its groups follow with numbers from 1.
        ranges.append({match.start, match.end});
        for (qsizetype i = 0; i < match.groupSpans.size(); ++i) {
            const auto [start, end] = match.groupSpans.at(i);
            // Skips a group with a negative start and one of no length, such as 3 to 3, which has
            // nothing to tint.
            if (start >= 0 && end > start)
                ranges.append({start, end, int(i + 1)});
        }
    }
    m_testField->highlights()->setHighlights(ranges, testText);
    refresh();
}

void RegexView::applyFailure(int run, const QString &message, std::optional<PatternErrorSpot> spot,
                             const QString &pattern)
{
    if (run != m_runCounter) {
        ++m_staleResults;
        return;
    }
    m_runningStop.reset();
    // The old outcome goes too, so title, list and highlights don't show matches of a pattern that
    // failed.
    m_outcome.reset();
    m_error = errorText(message, spot);
    m_errorSpot = spot;
    m_errorPattern = pattern;
    m_matchModel->setMatches({});
    m_testField->highlights()->clear();
    refresh();
}

void RegexView::refresh()
{
    // Works only from m_outcome, m_error and the Replace box, so it may be called after a change
    // to any of them, and repeatedly.
    const bool replacing = m_replaceBox->isChecked();
    m_replacement->setVisible(replacing);
    m_replaced->setVisible(replacing);
    m_errorBanner->setVisible(m_error.has_value());
    if (m_error)
        m_errorBanner->setMessage(*m_error);
    // A timed-out run is still an outcome: its matches stay listed under the banner, and only the
    // matcher label is hidden.
    m_timeOutBanner->setVisible(m_outcome && m_outcome->timedOut);
    m_matchesPane->setTitle(matchesTitle(m_outcome));
    // Which matcher answered: the linear-time one takes over from
    // backtracking when a pattern without back references or lookarounds
    // would backtrack for long.
    m_matcherLabel->setVisible(m_outcome && !m_outcome->timedOut);
    if (m_outcome) {
        m_matcherLabel->setText(m_outcome->linearUsed ? QStringLiteral("Linear-time matcher")
                                : m_outcome->linearAvailable
                                    ? QStringLiteral("Backtracking matcher")
                                    : QStringLiteral("Backtracking matcher (needed for "
                                                     "back references and lookarounds)"));
        m_matcherLabel->setToolTip(
            m_outcome->linearAvailable
                ? QStringLiteral("The linear-time matcher takes over when backtracking "
                                 "runs long, so this pattern is never stopped.")
                : QStringLiteral("Backtracking is stopped after 1 second."));
    }
    // The error spot may have changed while the pattern text didn't, so the formats need a new
    // pass.
    m_pattern->refreshFormats();
    // Emptied when there is no outcome or no replaced text, so that an old result doesn't linger.
    m_replaced->setText(m_outcome && m_outcome->replaced ? *m_outcome->replaced : QString());
}

// Constructed during static initialisation, which hands over the factory without other code naming
// RegexView; a page is created when the lambda is called.
static const ToolPageRegistration registration(Tool::regex,
                                               [](QWidget *parent) { return new RegexView(parent); });

} // namespace dexaro
