#pragma once

#include "app/pages/ToolPage.h"
#include "core/regex_tools/RegexEngine.h"
#include "ui/kit/editor/document/TextSnapshot.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace dexaro {

class CheckLabel;
class CodeField;
class MatchList;
class MatchListModel;
class OutputPane;
class Pane;
class StatusBanner;
class Hint;
class TextController;
class ValueField;

// The Regex Tester: a pattern, four flags and an optional replacement,
// evaluated on a worker 120 ms after the last change and stopped after one
// second. Matches are listed and highlighted in the test text.
class RegexView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    static constexpr int debounceMs = 120;
    static const QString initialTest;
    static const QString samplePattern;
    static const QString sampleTest;
    static const QString timeOutMessage;

    explicit RegexView(QWidget *parent = nullptr);
    ~RegexView() override;

    QMap<QString, SavableField> savableFields() override;

    RegexFlags flags() const { return m_flags; }
    const std::optional<RegexOutcome> &outcome() const { return m_outcome; }
    const std::optional<QString> &errorMessage() const { return m_error; }
    int runCount() const { return m_runCounter; }
    bool runPending() const { return m_timer.isActive(); }
    int staleResultsDropped() const { return m_staleResults; }

    // "Matches", or the count of the outcome ("1 match", "5000+ matches").
    static QString matchesTitle(const std::optional<RegexOutcome> &outcome);

private:
    void scheduleRun();
    void startRun();
    void applyOutcome(int run, const RegexOutcome &outcome, const QString &testText);
    void applyFailure(int run, const QString &message);
    void setFlags(RegexFlags flags);
    void loadSample();
    void refresh();
    void onTestChanged();

    ValueField *m_pattern;
    ValueField *m_replacement;
    TextController *m_test;
    CodeField *m_testField;
    CheckLabel *m_replaceBox;
    StatusBanner *m_errorBanner;
    StatusBanner *m_timeOutBanner;
    Pane *m_matchesPane;
    MatchListModel *m_matchModel;
    MatchList *m_matchList;
    Hint *m_matcherLabel;
    OutputPane *m_replaced;

    RegexFlags m_flags = RegexFlags{}.copyWith(std::nullopt, true);
    std::optional<RegexOutcome> m_outcome;
    std::optional<QString> m_error;
    // The test text last seen, held without a copy.
    TextSnapshot m_lastTest;
    QTimer m_timer;
    int m_runCounter = 0;
    int m_staleResults = 0;
    std::shared_ptr<RegexStopFlag> m_runningStop;
};

} // namespace dexaro
