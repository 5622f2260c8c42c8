#include "ui/regex_view/RegexView.h"

#include "ui/kit/Kit.h"
#include "ui/regex_view/MatchList.h"
#include "ui/regex_view/MatchListModel.h"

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
        setFlags(
            m_flags.copyWith(std::nullopt, std::nullopt, std::nullopt, on, on ? false : m_flags.unicodeSets));
    });
    connect(unicodeSets, &CheckLabel::toggled, this, [this, unicode](bool on) {
        if (on)
            unicode->setChecked(false);
        setFlags(
            m_flags.copyWith(std::nullopt, std::nullopt, std::nullopt, on ? false : m_flags.unicode, on));
    });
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
    resultsColumn->addWidget(m_matchesPane, 3);
    resultsColumn->addWidget(m_replaced, 2);

    auto *split = new AdaptiveSplit(testPane, results);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_pattern);
    layout->addWidget(controls);
    layout->addWidget(m_errorBanner);
    layout->addWidget(m_timeOutBanner);
    layout->addWidget(split, 1);

    m_timer.setSingleShot(true);
    m_timer.setInterval(debounceMs);
    connect(&m_timer, &QTimer::timeout, this, &RegexView::startRun);
    connect(m_pattern, &ValueField::textChanged, this, &RegexView::scheduleRun);
    connect(m_replacement, &ValueField::textChanged, this, &RegexView::scheduleRun);
    m_lastTest = m_test->document()->snapshot();
    connect(m_test, &TextController::textChanged, this, &RegexView::onTestChanged);
    refresh();
}

RegexView::~RegexView()
{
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
    m_timer.start();
}

void RegexView::setFlags(RegexFlags flags)
{
    m_flags = flags;
    scheduleRun();
}

void RegexView::loadSample()
{
    m_pattern->setText(samplePattern);
    m_test->setText(sampleTest);
}

void RegexView::startRun()
{
    const int run = ++m_runCounter;
    if (m_runningStop) {
        m_runningStop->request(); // its result would be dropped anyway
        m_runningStop.reset();
    }
    if (m_pattern->text().isEmpty()) {
        m_outcome.reset();
        m_error.reset();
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

    RegexEngine::TimedRun timed;
    try {
        timed = RegexEngine::runWithTimeout(request);
    } catch (...) {
        applyFailure(run, dexaro::errorMessage(std::current_exception()));
        return;
    }
    m_runningStop = timed.stop;
    auto *watcher = new QFutureWatcher<RegexOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, run, input = request.input] {
        watcher->deleteLater();
        try {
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
    QList<HighlightRange> ranges;
    ranges.reserve(outcome.matches.size());
    for (const RegexMatchInfo &match : outcome.matches)
        ranges.append({match.start, match.end});
    m_testField->highlights()->setHighlights(ranges, testText);
    refresh();
}

void RegexView::applyFailure(int run, const QString &message)
{
    if (run != m_runCounter) {
        ++m_staleResults;
        return;
    }
    m_runningStop.reset();
    m_outcome.reset();
    m_error = message;
    m_testField->highlights()->clear();
    refresh();
}

void RegexView::refresh()
{
    const bool replacing = m_replaceBox->isChecked();
    m_replacement->setVisible(replacing);
    m_replaced->setVisible(replacing);
    m_errorBanner->setVisible(m_error.has_value());
    if (m_error)
        m_errorBanner->setMessage(*m_error);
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
    m_matchModel->setMatches(m_outcome ? m_outcome->matches : QList<RegexMatchInfo>());
    m_replaced->setText(m_outcome && m_outcome->replaced ? *m_outcome->replaced : QString());
}

static const ToolPageRegistration registration(Tool::regex,
                                               [](QWidget *parent) { return new RegexView(parent); });

} // namespace dexaro
