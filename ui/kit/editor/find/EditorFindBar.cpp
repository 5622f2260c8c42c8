/*
 * Runs find, replace and go-to-line for one code field from a panel laid over it. A change of
 * pattern, option or text starts the debounce timer; its timeout hands a snapshot to the search
 * runner, and the result comes back to onSearchFinished(), which stores the matches, marks them in
 * the field and may select one. Matches are offsets into the searched text, so stepping and
 * replacing first check that the field's revision is still the one searched. Replacing all matches
 * takes its own snapshot and searches again, on a worker when the text is large, and is applied
 * only to an unchanged revision.
 */
#include "ui/kit/editor/find/EditorFindBar.h"
#include "ui/kit/editor/ScanPool.h"

#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/TextController.h"
#include "ui/kit/editor/find/FieldText.h"
#include "ui/kit/editor/find/TextSearchRunner.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace dexaro {
namespace {

constexpr char16_t glyphUp = 0xE316;   // keyboard_arrow_up
constexpr char16_t glyphDown = 0xE313; // keyboard_arrow_down
constexpr int barWidth = 430;
constexpr int edgeGap = 8;
// Quick enough to feel live, long enough to skip most keystrokes of a word.
constexpr int smallDebounceMs = 60;
constexpr int largeDebounceMs = 250;
// Text length, in UTF-16 units, from which showMatches() stops marking matches in the field.
constexpr qsizetype highlightLimit = 2000000;

// Groups digits the US way whatever the system locale, so 12345 reads "12,345".
QString grouped(qsizetype n)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(n));
}

// The button has no parent until a row's layout takes it in. With Qt::TabFocus a click leaves the
// keyboard focus where it was, so an option can be switched in the middle of typing a pattern.
QToolButton *toggle(const QString &label, const QString &tip, const QString &name)
{
    auto *button = new QToolButton;
    button->setText(label);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QToolButton *action(const QString &label, const QString &tip, const QString &name)
{
    auto *button = new QToolButton;
    button->setText(label);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Passing `row` to the constructor installs the layout on it, which makes the row the parent of
// the widgets added later.
QHBoxLayout *rowLayout(QWidget *row)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return layout;
}

} // namespace

EditorFindBar *EditorFindBar::attach(CodeField *field)
{
    if (EditorFindBar *existing = of(field))
        return existing;
    return new EditorFindBar(field);
}

// Looks among direct children only, which is where the constructor puts the bar. The field is thus
// the one record of its bar, and its owner.
EditorFindBar *EditorFindBar::of(const CodeField *field)
{
    return field ? field->findChild<EditorFindBar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

EditorFindBar::EditorFindBar(CodeField *field)
    : QFrame(field)
    , m_field(field)
    , m_runner(new TextSearchRunner(this))
    , m_debounce(new QTimer(this))
{
    setObjectName(QStringLiteral("editorFindBar"));
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    m_debounce->setSingleShot(true);
    // Creates the edits and buttons that the connections below use, so it has to run before them.
    buildRows();
    hide();

    connect(m_debounce, &QTimer::timeout, this, &EditorFindBar::searchNow);
    connect(m_runner, &TextSearchRunner::finished, this, &EditorFindBar::onSearchFinished);
    // A new pattern or option may move the selection to a match; `true` asks for that jump.
    connect(m_findEdit, &QLineEdit::textChanged, this, [this] { searchSoon(true); });
    for (QToolButton *option : {m_caseButton, m_wordButton, m_regexButton})
        connect(option, &QToolButton::toggled, this, [this] { searchSoon(true); });
    fieldtext::connectRequests(field, this);
    // Lets the bar follow the field's size and notice Escape pressed in the text.
    field->installEventFilter(this);
    kitstyle::followTheme(this, [this] { restyle(); });
}

// Builds the three rows once; open() then only shows or hides them to suit the mode. Widgets are
// created without a parent and get one when added to a layout.
void EditorFindBar::buildRows()
{
    m_findEdit = new QLineEdit;
    m_findEdit->setObjectName(QStringLiteral("findText"));
    m_findEdit->setPlaceholderText(QStringLiteral("Find"));
    m_findEdit->setAccessibleName(QStringLiteral("Find"));
    m_findEdit->setClearButtonEnabled(false);
    m_caseButton = toggle(QStringLiteral("Aa"), QStringLiteral("Match case"), QStringLiteral("matchCase"));
    m_wordButton = toggle(QStringLiteral("W"), QStringLiteral("Whole word"), QStringLiteral("wholeWord"));
    m_regexButton =
        toggle(QStringLiteral(".*"), QStringLiteral("Regular expression"), QStringLiteral("regex"));
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("findCount"));
    m_count->setMinimumWidth(70);
    auto *previous = action(QString(QChar(glyphUp)), QStringLiteral("Previous match (Shift+F3)"),
                            QStringLiteral("findPrevious"));
    auto *next =
        action(QString(QChar(glyphDown)), QStringLiteral("Next match (F3)"), QStringLiteral("findNext"));
    auto *closeButton =
        action(QString(QChar(glyph::close)), QStringLiteral("Close (Escape)"), QStringLiteral("closeFind"));
    for (QToolButton *icon : {previous, next, closeButton})
        icon->setFont(kitstyle::iconFont(16));

    m_findRow = new QWidget;
    QHBoxLayout *find = rowLayout(m_findRow);
    find->addWidget(m_findEdit, 1);
    find->addWidget(m_caseButton);
    find->addWidget(m_wordButton);
    find->addWidget(m_regexButton);
    find->addWidget(m_count);
    find->addWidget(previous);
    find->addWidget(next);
    find->addWidget(closeButton);

    m_replaceEdit = new QLineEdit;
    m_replaceEdit->setObjectName(QStringLiteral("replaceText"));
    m_replaceEdit->setPlaceholderText(QStringLiteral("Replace"));
    m_replaceEdit->setAccessibleName(QStringLiteral("Replace"));
    auto *replaceOne =
        action(QStringLiteral("Replace"), QStringLiteral("Replace this match"), QStringLiteral("replaceOne"));
    auto *replaceEvery = action(QStringLiteral("Replace all"), QStringLiteral("Replace every match"),
                                QStringLiteral("replaceAll"));
    m_replaceRow = new QWidget;
    QHBoxLayout *replace = rowLayout(m_replaceRow);
    replace->addWidget(m_replaceEdit, 1);
    replace->addWidget(replaceOne);
    replace->addWidget(replaceEvery);

    m_lineEdit = new QLineEdit;
    m_lineEdit->setObjectName(QStringLiteral("goToLineText"));
    m_lineEdit->setPlaceholderText(QStringLiteral("Line or line:column"));
    m_lineEdit->setAccessibleName(QStringLiteral("Go to line"));
    m_lineNote = new QLabel;
    m_lineNote->setObjectName(QStringLiteral("goToLineNote"));
    auto *go = action(QStringLiteral("Go"), QStringLiteral("Go to line"), QStringLiteral("goToLine"));
    auto *closeLine =
        action(QString(QChar(glyph::close)), QStringLiteral("Close (Escape)"), QStringLiteral("closeGoTo"));
    closeLine->setFont(kitstyle::iconFont(16));
    m_lineRow = new QWidget;
    QHBoxLayout *line = rowLayout(m_lineRow);
    line->addWidget(m_lineEdit, 1);
    line->addWidget(m_lineNote);
    line->addWidget(go);
    line->addWidget(closeLine);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(4);
    column->addWidget(m_findRow);
    column->addWidget(m_replaceRow);
    column->addWidget(m_lineRow);

    m_buttons = {m_caseButton, m_wordButton, m_regexButton, previous, next,
                 closeButton,  replaceOne,   replaceEvery,  go,       closeLine};
    // Only the text boxes are filtered, so handleKey() gets Enter from them while a focused button
    // keeps its own key handling.
    for (QLineEdit *edit : {m_findEdit, m_replaceEdit, m_lineEdit})
        edit->installEventFilter(this);

    connect(previous, &QToolButton::clicked, this, [this] { findNext(true); });
    connect(next, &QToolButton::clicked, this, [this] { findNext(false); });
    connect(closeButton, &QToolButton::clicked, this, &EditorFindBar::close);
    connect(closeLine, &QToolButton::clicked, this, &EditorFindBar::close);
    connect(replaceOne, &QToolButton::clicked, this, &EditorFindBar::replaceCurrent);
    connect(replaceEvery, &QToolButton::clicked, this, &EditorFindBar::replaceAll);
    connect(go, &QToolButton::clicked, this, [this] { goToLine(m_lineEdit->text()); });
}

void EditorFindBar::watchField()
{
    // The field may have been given another controller since the last time.
    if (m_watchedDocument == m_field->document())
        return;
    // On the first call the connections are still empty, and disconnecting those does nothing.
    disconnect(m_textWatch);
    disconnect(m_selectionWatch);
    m_watchedDocument = m_field->document();
    // A hidden bar ignores edits, since open() starts a new search when it is shown again. `false`
    // keeps an edit in the field from asking for a jump that would pull the caret away from the
    // typing.
    m_textWatch = fieldtext::onTextChanged(m_field, this, [this] {
        if (isVisible())
            searchSoon(false);
    });
    // Moving the selection changes no match, only whether the label can say "3 of 12" or just "12
    // matches".
    m_selectionWatch = fieldtext::onSelectionChanged(m_field, this, [this] {
        if (isVisible())
            refreshCount();
    });
}

void EditorFindBar::restyle()
{
    const Palette &p = Palette::current();
    // The name selector keeps the border and background off the child widgets. The hover rule
    // comes after the checked one, so it wins while the mouse is over a checked button.
    setStyleSheet(
        QStringLiteral("#editorFindBar { background: %1; border: 1px solid %2; border-radius: 8px; }"
                       "QToolButton { color: %3; padding: 2px 5px; border-radius: 5px; }"
                       "QToolButton:checked { background: %4; }"
                       "QToolButton:hover { background: %5; }"
                       "QLabel { color: %6; }")
            .arg(kitstyle::css(p.popup), kitstyle::css(p.border), kitstyle::css(p.text),
                 kitstyle::css(kitstyle::withAlpha(p.accent, 0.3)),
                 kitstyle::css(kitstyle::withAlpha(p.text, 0.08)), kitstyle::css(p.muted)));
}

void EditorFindBar::open(Mode mode)
{
    // Read before show() changes it: highlights are saved only on the way from hidden to shown,
    // not when switching modes in an open bar.
    const bool wasOpen = isVisible();
    m_mode = mode;
    watchField();
    const bool editable = !m_field->isReadOnly();
    m_findRow->setVisible(mode != Mode::goToLine);
    m_replaceRow->setVisible(mode == Mode::replace && editable);
    m_lineRow->setVisible(mode == Mode::goToLine);
    if (!wasOpen) {
        const HighlightController *highlights = m_field->highlights();
        // Highlights that carry the bar's own generation are its match marks; saving those would
        // make close() put them back as if they were the page's.
        if (highlights->generation() != m_ownGeneration) {
            m_savedRanges = highlights->ranges();
            m_savedText = highlights->text();
        }
    }
    // Must follow the row visibility above, because the bar's height comes from a size hint that
    // leaves out hidden rows.
    placeOverField();
    show();
    raise();
    if (mode == Mode::goToLine) {
        m_lineNote->clear();
        m_lineEdit->setFocus(Qt::ShortcutFocusReason);
        m_lineEdit->selectAll();
        return;
    }
    // A selection within one line is what the user wants to find.
    const QString selected = fieldtext::selectedText(m_field);
    if (!selected.isEmpty() && !selected.contains(u'\n') && !selected.contains(u'\r') &&
        selected.size() <= 500 && selected != m_findEdit->text()) {
        // The selected text is itself what is being looked for, so the result should leave the
        // selection where it is.
        m_jumpOnResult = false;
        // Without the block, textChanged would call searchSoon(true) and set the jump flag again.
        QSignalBlocker block(m_findEdit);
        m_findEdit->setText(selected);
        searchSoon(false);
    } else if (!wasOpen) {
        searchSoon(false);
    }
    // Asking for replace while the find box already has the focus moves on to the replacement box.
    // A read-only field has no replace row, so the focus stays with the find box there.
    QLineEdit *focus =
        mode == Mode::replace && editable && m_findEdit->hasFocus() ? m_replaceEdit : m_findEdit;
    focus->setFocus(Qt::ShortcutFocusReason);
    focus->selectAll();
}

void EditorFindBar::close()
{
    // Stops both the waiting and the running search, so that neither brings match marks back after
    // the bar is hidden.
    m_debounce->stop();
    m_runner->cancel();
    hide();
    // If other code has set highlights since showMatches(), the generation differs and those newer
    // ones are left in place.
    if (m_field->highlights()->generation() == m_ownGeneration)
        m_field->highlights()->setHighlights(m_savedRanges, m_savedText);
    m_matches.clear();
    m_searchedText.clear();
    // Makes matchesAreCurrent() false, so that the next findNext() searches again instead of
    // stepping through the emptied list.
    m_hasResult = false;
    m_field->setFocus(Qt::OtherFocusReason);
}

// Read from the widgets at each call, so it can already be newer than the query behind m_matches;
// matchesAreCurrent() covers that gap.
SearchQuery EditorFindBar::query() const
{
    return {m_findEdit->text(), m_caseButton->isChecked(), m_wordButton->isChecked(),
            m_regexButton->isChecked()};
}

void EditorFindBar::setQuery(const SearchQuery &query)
{
    // The four setters would each start a search through their signals; with these blocked, the
    // single call at the end does it once.
    QSignalBlocker blockFind(m_findEdit);
    QSignalBlocker blockCase(m_caseButton);
    QSignalBlocker blockWord(m_wordButton);
    QSignalBlocker blockRegex(m_regexButton);
    m_findEdit->setText(query.pattern);
    m_caseButton->setChecked(query.matchCase);
    m_wordButton->setChecked(query.wholeWord);
    m_regexButton->setChecked(query.regex);
    searchSoon(true);
}

void EditorFindBar::setReplacement(const QString &replacement)
{
    // Starts no search: the replacement text is read only at the moment of replacing.
    m_replaceEdit->setText(replacement);
}

// Waiting for the debounce timer counts as searching too, because the matches held then may answer
// an older query or text.
bool EditorFindBar::isSearching() const
{
    return m_debounce->isActive() || m_runner->isRunning();
}

// Restarts the timer at each call, so a burst of changes ends in one search after the last of
// them.
void EditorFindBar::searchSoon(bool queryChanged)
{
    // Once asked for, the jump stays pending until a result arrives; an edit of the text in
    // between doesn't cancel it.
    m_jumpOnResult = m_jumpOnResult || queryChanged;
    const bool large = fieldtext::length(m_field) >= TextSearchRunner::workerThreshold;
    m_debounce->start(large ? largeDebounceMs : smallDebounceMs);
    // The search now pending makes currentMatch() return -1, so a label such as "3 of 12" falls
    // back to "12 matches" until the new result.
    refreshCount();
}

void EditorFindBar::searchNow()
{
    // Needed when called directly, as by findNext(): a timer left running would keep isSearching()
    // true and repeat the search.
    m_debounce->stop();
    // Has to be set before start(), since a small text can deliver its result, which reads this
    // value, before start() returns.
    m_pendingRevision = fieldtext::revision(m_field);
    m_runner->start(fieldtext::snapshot(m_field), query());
    refreshCount();
}

// Takes over a finished result and ties it to the revision noted in searchNow(). The revision must
// be stored before selectMatch() and refreshCount(), which find the current match by it.
void EditorFindBar::onSearchFinished(const SearchResult &result, const QString &text, const SearchQuery &)
{
    m_matches = result.matches;
    m_truncated = result.truncated;
    m_error = result.error;
    m_searchedText = text;
    m_searchedRevision = m_pendingRevision;
    m_hasResult = true;
    showMatches();
    if (m_jumpOnResult && !m_matches.isEmpty()) {
        // While typing the pattern, follow the first match from where the
        // search began, as the user reads it.
        const qsizetype from = fieldtext::selection(m_field).start();
        auto at = std::lower_bound(m_matches.cbegin(), m_matches.cend(), from,
                                   [](const HighlightRange &m, qsizetype p) { return m.start < p; });
        // With matches starting at 4, 20 and 35, a selection start of 10 picks index 1 (the match
        // at 20), while 40 is past the last one and wraps to index 0.
        selectMatch(at == m_matches.cend() ? 0 : at - m_matches.cbegin());
    }
    // Cleared even when nothing matched, so a later search caused by an edit doesn't jump.
    m_jumpOnResult = false;
    refreshCount();
}

void EditorFindBar::showMatches()
{
    // The field checks that highlights belong to its text by comparing the
    // whole text; past this size that costs more than the marks are worth,
    // and the count and the selected match must do.
    if (m_searchedText.size() >= highlightLimit)
        m_field->highlights()->setHighlights({}, QString());
    else
        m_field->highlights()->setHighlights(m_matches, m_searchedText);
    // Taken after setting, so that open() and close() can tell these marks from highlights set by
    // others.
    m_ownGeneration = m_field->highlights()->generation();
}

// Offsets in m_matches may be used on the field only while this holds: a result exists, the text
// has the revision that was searched, and no newer search is waiting or running.
bool EditorFindBar::matchesAreCurrent() const
{
    return m_hasResult && m_searchedRevision == fieldtext::revision(m_field) && !isSearching();
}

// Index of the match that is exactly the selection, or -1. The binary search relies on m_matches
// being sorted by start.
qsizetype EditorFindBar::currentMatch() const
{
    if (!matchesAreCurrent())
        return -1;
    const TextSelection selection = fieldtext::selection(m_field);
    auto at = std::lower_bound(m_matches.cbegin(), m_matches.cend(), selection.start(),
                               [](const HighlightRange &m, qsizetype p) { return m.start < p; });
    // Both ends must agree: for a match from 4 to 7, a selection from 4 to 6 is not that match and
    // gives -1.
    if (at != m_matches.cend() && at->start == selection.start() && at->end == selection.end())
        return at - m_matches.cbegin();
    return -1;
}

QString EditorFindBar::countText() const
{
    if (m_findEdit->text().isEmpty())
        return {};
    // A pattern error takes over the label only when there are no matches; in either case
    // refreshCount() puts its text in the tooltip.
    if (!m_error.isEmpty() && m_matches.isEmpty())
        return QStringLiteral("Invalid pattern");
    if (!m_hasResult)
        return QStringLiteral("Searching…");
    if (m_matches.isEmpty())
        return QStringLiteral("No results");
    // The plus sign marks a search that stopped early, so 5000 matches of a truncated result read
    // "5,000+ matches".
    const QString total = grouped(m_matches.size()) + (m_truncated ? QStringLiteral("+") : QString());
    const qsizetype current = currentMatch();
    // The index counts from 0 and the label from 1: index 2 of 12 matches reads "3 of 12".
    if (current >= 0)
        return QStringLiteral("%1 of %2").arg(grouped(current + 1), total);
    return m_matches.size() == 1 && !m_truncated ? QStringLiteral("1 match")
                                                 : total + QStringLiteral(" matches");
}

void EditorFindBar::refreshCount()
{
    m_count->setText(countText());
    m_count->setToolTip(m_error);
}

// `index` must lie within m_matches; callers check for an empty list first.
void EditorFindBar::selectMatch(qsizetype index)
{
    const HighlightRange &match = m_matches.at(index);
    fieldtext::select(m_field, match.start, match.end);
    refreshCount();
}

// Steps from the selection's start rather than from a remembered index, so it keeps working after
// the user clicks elsewhere in the text.
void EditorFindBar::findNext(bool backwards)
{
    if (!isVisible())
        open(Mode::find);
    if (m_findEdit->text().isEmpty())
        return;
    if (!matchesAreCurrent()) {
        // Finish the pending search first; small texts answer at once.
        searchNow();
        // A large text is still being searched on the worker at this point, so this call ends
        // without stepping.
        if (!matchesAreCurrent())
            return;
    }
    if (m_matches.isEmpty())
        return;
    const TextSelection selection = fieldtext::selection(m_field);
    qsizetype index;
    if (backwards) {
        auto at = std::lower_bound(m_matches.cbegin(), m_matches.cend(), selection.start(),
                                   [](const HighlightRange &m, qsizetype p) { return m.start < p; });
        // With matches at 4, 20 and 35 and the one at 20 selected, the lower bound is index 1 and
        // the step goes to index 0; from the match at 4 it wraps to index 2.
        index = at == m_matches.cbegin() ? m_matches.size() - 1 : (at - m_matches.cbegin()) - 1;
    } else {
        // The first match starting after the selection's start, so that a
        // selected match moves on to the one after it.
        auto at = std::upper_bound(m_matches.cbegin(), m_matches.cend(), selection.start(),
                                   [](qsizetype p, const HighlightRange &m) { return p < m.start; });
        // From the match at 20 this gives index 2 (the one at 35), and from 35 it wraps to index
        // 0.
        index = at == m_matches.cend() ? 0 : at - m_matches.cbegin();
    }
    selectMatch(index);
}

void EditorFindBar::replaceCurrent()
{
    if (m_field->isReadOnly() || m_findEdit->text().isEmpty())
        return;
    const qsizetype current = currentMatch();
    // No match is exactly selected, or the matches are out of date: this press only selects one,
    // so the user sees what the next press will replace.
    if (current < 0) {
        findNext(false);
        return;
    }
    const HighlightRange match = m_matches.at(current);
    // Reading m_searchedText is right here because currentMatch() has just confirmed that the
    // field still has the searched revision.
    const QString with = TextSearch::replacementFor(m_searchedText, match, query(), m_replaceEdit->text());
    fieldtext::replace(m_field, match.start, match.end, with);
    // Search the edited text and move on to the first match after the
    // replacement (at once for small texts, when the worker answers for
    // large ones).
    fieldtext::select(m_field, match.start + with.size(), match.start + with.size());
    m_jumpOnResult = true;
    searchNow();
}

// Doesn't use m_matches, which may be truncated or out of date, but searches a fresh snapshot with
// no practical limit on the number of matches.
void EditorFindBar::replaceAll()
{
    if (m_field->isReadOnly() || m_findEdit->text().isEmpty())
        return;
    const TextSnapshot snapshot = fieldtext::snapshot(m_field);
    const SearchQuery wanted = query();
    const QString replacement = m_replaceEdit->text();
    // Every match, however many there are, replaced as one edit of the
    // span from the first to the last.
    auto work = [snapshot, wanted, replacement] {
        const QString text = snapshot.toString();
        const SearchResult result =
            TextSearch::findAll(text, wanted, nullptr, std::numeric_limits<qsizetype>::max());
        SpanEdit edit;
        if (!result.matches.isEmpty()) {
            // Matches at 5 to 8 and 20 to 23 give one edit from 5 to 23, whose new text includes
            // the unmatched part between them. Without matches, `from` stays -1.
            edit.from = result.matches.front().start;
            edit.to = result.matches.back().end;
            edit.with = TextSearch::replaceSpan(text, result.matches, wanted, replacement);
        }
        return edit;
    };
    if (snapshot.length() < TextSearchRunner::workerThreshold) {
        applyReplaceAll(work(), snapshot.revision());
        return;
    }
    // A large text is searched and rebuilt on a worker; the edit applies
    // only if the text did not change meanwhile.
    m_count->setText(QStringLiteral("Replacing…"));
    // The bar as parent ends the watcher with it, and as the connection's context it keeps the
    // handler from running after the bar is gone.
    auto *watcher = new QFutureWatcher<SpanEdit>(this);
    connect(watcher, &QFutureWatcher<SpanEdit>::finished, this,
            [this, watcher, revision = snapshot.revision()] {
                watcher->deleteLater();
                applyReplaceAll(watcher->result(), revision);
            });
    // Set after connecting, so that a future that finishes quickly can't signal before the handler
    // is in place.
    watcher->setFuture(QtConcurrent::run(&scanPool(), work));
}

void EditorFindBar::applyReplaceAll(const SpanEdit &edit, quint64 revision)
{
    // The edit's offsets belong to the snapshot. On another revision they could hit the wrong
    // text, so the edit is dropped and the label returns from "Replacing…" to the count.
    if (fieldtext::revision(m_field) != revision) {
        refreshCount();
        return;
    }
    // -1 means that nothing matched, and the text and its undo history stay untouched.
    if (edit.from >= 0) {
        fieldtext::replace(m_field, edit.from, edit.to, edit.with);
        fieldtext::select(m_field, edit.from + edit.with.size(), edit.from + edit.with.size());
    }
    searchNow();
}

// Accepts "12", "12:5" and "12,5", with spaces around the numbers. A refused entry leaves the bar
// open with a note; an accepted one closes it and puts the focus in the field.
bool EditorFindBar::goToLine(const QString &entry)
{
    static const QRegularExpression position(QStringLiteral("^\\s*(\\d+)\\s*(?:[:,]\\s*(\\d+)\\s*)?$"));
    const QRegularExpressionMatch match = position.match(entry);
    bool lineOk = false;
    const qsizetype line = match.hasMatch() ? match.captured(1).toLongLong(&lineOk) : 0;
    // A missing column counts as 1. A column of 0, or one too large to convert, comes out as 0 and
    // is raised to 1 below.
    const qsizetype column = match.hasMatch() && match.hasCaptured(2) ? match.captured(2).toLongLong() : 1;
    if (!lineOk || line < 1) {
        m_lineNote->setText(QStringLiteral("Enter a line number"));
        return false;
    }
    fieldtext::goTo(m_field, line, std::max<qsizetype>(column, 1));
    close();
    return true;
}

// Places the bar in the top right corner, left of a visible scroll bar. Called on opening and
// whenever the field is resized or laid out again.
void EditorFindBar::placeOverField()
{
    const QRect inner = m_field->contentsRect();
    int right = inner.right() - edgeGap;
    if (const QScrollBar *bar = m_field->verticalScrollBar(); bar && bar->isVisible())
        right -= bar->width();
    const int width = std::min(barWidth, inner.width() - 2 * edgeGap);
    const int height = sizeHint().height();
    // QRect::right() is the last pixel inside, hence the + 1. For an inner width of 600 from 0,
    // right is 591 and the bar covers 162 to 591, leaving 8 pixels free. The maximum keeps the
    // left gap when a scroll bar narrows a small field.
    setGeometry(std::max(inner.left() + edgeGap, right - width + 1), inner.top() + edgeGap, width, height);
}

// Handles the keys shared by the three text boxes. True consumes the key; false leaves it to the
// box, as for ordinary typing.
bool EditorFindBar::handleKey(QObject *watched, QKeyEvent *key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
    if (key->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (key->key() == Qt::Key_F3) {
        findNext(shift);
        return true;
    }
    if (!enter)
        return false;
    if (watched == m_findEdit)
        findNext(shift);
    else if (watched == m_replaceEdit)
        replaceCurrent();
    else if (watched == m_lineEdit)
        goToLine(m_lineEdit->text());
    return true;
}

// Serves two kinds of watched object: the field, whose events are only observed, and the bar's
// text boxes, whose keys may be consumed.
bool EditorFindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if ((event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) && isVisible())
            placeOverField();
        // Escape in the text closes an open bar too; the field still sees
        // the key (Escape then Tab leaves it).
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
            isVisible())
            close();
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The field's own keys must not fire while typing here.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F3 || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter) {
            // Accepting the override makes Qt send the key as an ordinary KeyPress, which then
            // reaches handleKey(), instead of triggering a shortcut.
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress)
        return handleKey(watched, static_cast<QKeyEvent *>(event));
    return QFrame::eventFilter(watched, event);
}

void EditorFindBar::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // never starts a selection in the field below
}

// An ignored wheel event would go on to the parent, which is the field, and could scroll the text
// under the bar.
void EditorFindBar::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

} // namespace dexaro
