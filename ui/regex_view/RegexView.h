#pragma once

#include "app/pages/ToolPage.h"
#include "core/regex_tools/PatternError.h"
#include "core/regex_tools/RegexEngine.h"
#include "ui/kit/editor/document/TextSnapshot.h"

#include <QFutureWatcher>
#include <QHash>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace dexaro {

class CheckLabel;
class CodeField;
class KitButton;
class OutlinedBox;
class SyntaxSheet;
struct SyntaxEntry;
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
// second. Matches are listed and highlighted in the test text, each capture
// group in its own tint; choosing a match selects it in the text. The
// pattern is coloured by token, and a syntax error is pointed at by column.
// A cheat sheet of the syntax inserts tokens at the pattern's cursor.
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
    // Where the pattern's syntax error lies, when it could be found.
    const std::optional<PatternErrorSpot> &errorSpot() const { return m_errorSpot; }
    int runCount() const { return m_runCounter; }
    bool runPending() const { return m_timer.isActive(); }
    int staleResultsDropped() const { return m_staleResults; }

    // "Matches", or the count of the outcome ("1 match", "5000+ matches").
    static QString matchesTitle(const std::optional<RegexOutcome> &outcome);
    // The banner's text for a failure, naming the column when it is known.
    static QString errorText(const QString &message, const std::optional<PatternErrorSpot> &spot);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleRun();
    void startRun();
    void applyOutcome(int run, const RegexOutcome &outcome, const QString &testText);
    void applyFailure(int run, const QString &message, std::optional<PatternErrorSpot> spot = std::nullopt,
                      const QString &pattern = {});
    void showMatch(int row);
    void setSheetOpen(bool open);
    void insertToken(const SyntaxEntry &entry);
    QList<QTextLayout::FormatRange> patternFormatsFor(const QString &pattern, int cursor) const;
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
    KitButton *m_sheetButton;
    SyntaxSheet *m_sheet;
    OutlinedBox *m_sheetBox;
    QHash<QChar, CheckLabel *> m_flagBoxes;

    RegexFlags m_flags = RegexFlags{}.copyWith(std::nullopt, true);
    std::optional<RegexOutcome> m_outcome;
    std::optional<QString> m_error;
    std::optional<PatternErrorSpot> m_errorSpot;
    QString m_errorPattern; // the pattern m_errorSpot belongs to
    // The pattern field's selection when it last lost the focus (QLineEdit
    // drops it then), so the cheat sheet can replace it.
    struct FieldSelection
    {
        QString text;
        int start = 0;
        int length = 0;
    } m_patternSelection;
    // The test text last seen, held without a copy.
    TextSnapshot m_lastTest;
    QTimer m_timer;
    int m_runCounter = 0;
    int m_staleResults = 0;
    std::shared_ptr<RegexStopFlag> m_runningStop;
};

} // namespace dexaro
