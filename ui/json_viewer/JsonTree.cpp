/*
 * Combines a search field, a JSONPath field, the tree list and the details pane around one shared
 * JsonTreeState. Typing restarts a single-shot timer per field; on timeout the search goes to the
 * state and the query to TreeQuery, which works on the same state. Results come back as signals,
 * and the refresh methods then read the current state again instead of relying on signal
 * arguments. Buttons and the Enter key act on the state too, so list and details follow the same
 * selection.
 */
#include "ui/json_viewer/JsonTree.h"

#include "ui/json_viewer/JsonDetails.h"
#include "ui/json_viewer/JsonTreeList.h"
#include "ui/json_viewer/JsonTreeState.h"
#include "ui/json_viewer/TreeQuery.h"
#include "ui/kit/Kit.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace dexaro {

namespace {

// A rounded panel filled with the field colour.
QWidget *panel(QWidget *child, QWidget *parent)
{
    auto *box = new OutlinedBox(child, 8, 0, parent);
    box->setFilled(true);
    return box;
}

} // namespace

JsonTree::JsonTree(JsonValuePtr document, QWidget *parent)
    : JsonTree(new JsonTreeState(std::move(document)), parent)
{}

JsonTree::JsonTree(TreeStart &start, QWidget *parent)
    : JsonTree(new JsonTreeState(start), parent)
{}

// The public constructors create the state and delegate here, so the widgets are built in one
// place.
JsonTree::JsonTree(JsonTreeState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    // The state was created without a parent; from here on the tree owns it and deletes it.
    m_state->setParent(this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("treeSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search keys and values"));
    auto *searchIcon = m_search->addAction(QIcon(), QLineEdit::LeadingPosition);
    auto *clear = m_search->addAction(QIcon(), QLineEdit::TrailingPosition);
    clear->setToolTip(QStringLiteral("Clear"));
    clear->setVisible(false);
    connect(clear, &QAction::triggered, m_search, &QLineEdit::clear);
    // Lets eventFilter see Enter and Shift+Enter before the line edit does.
    m_search->installEventFilter(this);

    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("matchCounter"));
    m_previous = new KitButton(QStringLiteral("Previous match (Shift+Enter)"), char16_t(0xE316),
                               KitButton::Look::icon);
    m_next = new KitButton(QStringLiteral("Next match (Enter)"), char16_t(0xE313), KitButton::Look::icon);
    m_spinner = new SmallSpinner;
    m_spinner->hide();
    // One container for all the buttons, so placeButtons can move them between rows in a single
    // step. Adding the buttons to its layout also gives them their parent.
    m_buttons = new QWidget(this);
    auto *buttonLayout = new QHBoxLayout(m_buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addWidget(m_counter);
    buttonLayout->addWidget(m_previous);
    buttonLayout->addWidget(m_next);
    buttonLayout->addWidget(m_spinner);
    buttonLayout->addWidget(levelButton());
    // The query field sits beside the search field and narrows the tree.
    m_query = new QLineEdit(this);
    m_query->setObjectName(QStringLiteral("treeQuery"));
    m_query->setPlaceholderText(QStringLiteral("JSONPath query, e.g. $..price"));
    m_query->setToolTip(QStringLiteral("Show only the nodes a JSONPath query selects"));
    auto *queryIcon = m_query->addAction(QIcon(), QLineEdit::LeadingPosition);
    auto *clearQuery = m_query->addAction(QIcon(), QLineEdit::TrailingPosition);
    clearQuery->setToolTip(QStringLiteral("Clear"));
    clearQuery->setVisible(false);
    connect(clearQuery, &QAction::triggered, m_query, &QLineEdit::clear);
    m_query->installEventFilter(this);
    m_queryStatus = new QLabel(this);
    m_queryStatus->setObjectName(QStringLiteral("queryStatus"));
    m_queryStatus->hide();
    m_queryError = new StatusBanner(QString(), true, this);
    m_queryError->setObjectName(QStringLiteral("queryError"));
    m_queryError->hide();
    m_treeQuery = new TreeQuery(m_state);
    auto *fields = new QHBoxLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(m_search, 1);
    fields->addWidget(m_query, 1);
    fields->addWidget(m_queryStatus);

    // A grid rather than a box, because the buttons go either beside the fields (row 0, column 1)
    // or below them (row 1, column 0).
    m_bar = new QGridLayout;
    m_bar->setContentsMargins(0, 0, 0, 0);
    m_bar->addLayout(fields, 0, 0);
    m_bar->addWidget(m_buttons, 0, 1);

    m_list = new JsonTreeList(m_state);
    m_list->setObjectName(QStringLiteral("treeList"));
    m_details = new JsonDetails(m_state);
    m_hint = new Hint;
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    // Shows either the details or the hint; refreshDetails decides which.
    m_detailsStack = new QStackedWidget;
    m_detailsStack->addWidget(m_details);
    m_detailsStack->addWidget(m_hint);

    auto *split = new AdaptiveSplit(this);
    split->addWidget(panel(m_list, split));
    split->addWidget(panel(m_detailsStack, split));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_bar);
    layout->addWidget(m_queryError);
    layout->addWidget(split, 1);

    // Single-shot and restarted on every edit, so the query runs once typing has paused for
    // searchDelayMs.
    m_queryTimer.setSingleShot(true);
    m_queryTimer.setInterval(searchDelayMs);
    connect(&m_queryTimer, &QTimer::timeout, this, &JsonTree::runQuery);
    connect(m_query, &QLineEdit::textChanged, this, [this, clearQuery] {
        clearQuery->setVisible(!m_query->text().isEmpty());
        queryFieldChanged();
    });
    connect(m_treeQuery, &TreeQuery::changed, this, &JsonTree::refreshQueryBar);

    m_timer.setSingleShot(true);
    m_timer.setInterval(searchDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_state->startSearch(m_search->text().trimmed()); });
    connect(m_search, &QLineEdit::textChanged, this, [this, clear] {
        clear->setVisible(!m_search->text().isEmpty());
        searchFieldChanged();
    });
    // Caret moves and selection changes count as activity as well: they drop a running search and
    // start the delay again, even though the text is the same.
    connect(m_search, &QLineEdit::cursorPositionChanged, this, &JsonTree::searchFieldChanged);
    connect(m_search, &QLineEdit::selectionChanged, this, &JsonTree::searchFieldChanged);
    connect(m_previous, &KitButton::clicked, this,
            [this] { m_state->goToMatch(m_state->currentMatch() - 1); });
    connect(m_next, &KitButton::clicked, this, [this] { m_state->goToMatch(m_state->currentMatch() + 1); });
    connect(m_state, &JsonTreeState::rowsChanged, this, &JsonTree::refreshSearchBar);
    connect(m_state, &JsonTreeState::selectionChanged, this, &JsonTree::refreshDetails);
    connect(m_state, &JsonTreeState::workingChanged, this, &JsonTree::refreshSpinner);
    kitstyle::followTheme(this, [this, searchIcon, clear, queryIcon, clearQuery] {
        const Palette &palette = Palette::current();
        searchIcon->setIcon(kitstyle::glyphIcon(0xE8B6, palette.muted, 18));
        clear->setIcon(kitstyle::glyphIcon(0xE5CD, palette.muted, 16));
        queryIcon->setIcon(kitstyle::glyphIcon(0xE152, palette.muted, 18));
        clearQuery->setIcon(kitstyle::glyphIcon(0xE5CD, palette.muted, 16));
        m_counter->setStyleSheet(QStringLiteral("color: %1;").arg(kitstyle::css(palette.muted)));
        m_queryStatus->setStyleSheet(QStringLiteral("color: %1;").arg(kitstyle::css(palette.muted)));
    });
    // The state existed before its signals were connected, so the widgets are filled once by hand.
    refreshSearchBar();
    refreshDetails();
}

// "Expand to level": a menu of levels 1 to 5, each opening the tree down to it.
QWidget *JsonTree::levelButton()
{
    auto *button = new KitButton(QStringLiteral("Expand to level"), char16_t(0xE8EE), KitButton::Look::icon);
    button->setObjectName(QStringLiteral("expandToLevel"));
    auto *menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("levelMenu"));
    for (int level = 1; level <= maxExpandLevel; ++level) {
        QAction *action = menu->addAction(QStringLiteral("Level %1").arg(level));
        // Each action captures its own level by value.
        connect(action, &QAction::triggered, this, [this, level] { m_state->expandToLevel(level); });
    }
    connect(button, &KitButton::clicked, menu,
            [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    return button;
}

const JsonValuePtr &JsonTree::document() const
{
    return m_state->document();
}

void JsonTree::setBusy(bool busy)
{
    m_busy = busy;
    refreshSpinner();
}

void JsonTree::refreshSpinner()
{
    // Worked out from all three sources each time, so the end of one task does not hide the
    // spinner while another is still going.
    m_spinner->setVisible(m_busy || m_state->isUpdatingRows() || m_treeQuery->isRunning());
}

bool JsonTree::searchPending() const
{
    // Counts the typing delay as pending too; otherwise a search would seem finished between the
    // last key and its start.
    return m_timer.isActive() || m_state->isSearching();
}

bool JsonTree::queryPending() const
{
    // The same rule for the query: waiting for the delay or running.
    return m_queryTimer.isActive() || m_treeQuery->isRunning();
}

void JsonTree::searchFieldChanged()
{
    m_timer.stop();
    // Dropped before anything else, so a search for the old text cannot deliver results for the
    // new one.
    m_state->dropRunningSearch();
    // Blanks alone count as no search and take effect at once, without the delay.
    if (m_search->text().trimmed().isEmpty()) {
        m_state->clearSearch();
    } else {
        // Brings the counter and the arrow buttons up to date now instead of after the delay.
        refreshSearchBar();
        m_timer.start();
    }
}

// Blank text lifts the filter at once. Unlike searchFieldChanged, this does not itself stop a
// running query while new text waits for its delay.
void JsonTree::queryFieldChanged()
{
    m_queryTimer.stop();
    if (m_query->text().trimmed().isEmpty())
        m_treeQuery->clear();
    else
        m_queryTimer.start();
}

void JsonTree::runQuery()
{
    // Trailing blanks are a typing habit, not part of the query.
    QString text = m_query->text();
    // Only the end is trimmed: " $.a  " is run as " $.a", leading blank included.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    m_treeQuery->run(text);
}

void JsonTree::refreshQueryBar()
{
    const QString status = m_treeQuery->statusText();
    // The status goes to one place only: an error to the banner under the bar, anything else to
    // the label beside the fields. The other one is emptied and hidden.
    const bool error = m_treeQuery->hasError();
    m_queryError->setMessage(error ? status : QString());
    m_queryError->setVisible(error);
    m_queryStatus->setText(error ? QString() : status);
    m_queryStatus->setVisible(!error && !status.isEmpty());
    // The spinner also depends on whether the query is running, which may have just changed.
    refreshSpinner();
}

bool JsonTree::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_query && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter runs the query at once instead of after the typing delay.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_queryTimer.isActive()) {
            // Stopped first, or the same query would run a second time when the delay ends. With
            // no delay pending the key goes on to the line edit as usual.
            m_queryTimer.stop();
            runQuery();
            return true;
        }
    }
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter steps forward and Shift+Enter back through the matches the state holds now;
            // the search delay is not cut short. The key is consumed, so the line edit never sees
            // it.
            const int step = key->modifiers().testFlag(Qt::ShiftModifier) ? -1 : 1;
            m_state->goToMatch(m_state->currentMatch() + step);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void JsonTree::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void JsonTree::placeButtons()
{
    const bool oneLine = width() >= oneLineWidth;
    // Resize events arrive in quick succession, so the layout is touched only when the width
    // crosses oneLineWidth.
    if (oneLine == m_oneLine)
        return;
    m_oneLine = oneLine;
    // Takes the buttons out of their old cell only; the widget itself and its parent stay as they
    // are.
    m_bar->removeWidget(m_buttons);
    if (oneLine)
        m_bar->addWidget(m_buttons, 0, 1);
    else
        m_bar->addWidget(m_buttons, 1, 0, Qt::AlignRight);
}

void JsonTree::refreshSearchBar()
{
    const bool hasText = !m_search->text().isEmpty();
    m_counter->setVisible(hasText);
    m_counter->setText(hasText ? m_state->counterText() : QString());
    // With no matches there is nowhere to step to, so both arrows are disabled.
    const bool hasMatches = !m_state->matches().isEmpty();
    m_previous->setEnabled(hasMatches);
    m_next->setEnabled(hasMatches);
    // The hint quotes the search text, so the details pane has to follow the search bar too.
    refreshDetails();
}

void JsonTree::refreshDetails()
{
    // A selected node takes precedence over the hint, even when the search has no matches.
    if (m_state->selected()) {
        m_details->refresh();
        m_detailsStack->setCurrentWidget(m_details);
        return;
    }
    const QString query = m_search->text().trimmed();
    m_hint->setText(query.isEmpty() ? QStringLiteral("Select a node to see its details.")
                                    : QStringLiteral("No matches for “") + query + QStringLiteral("”"));
    m_detailsStack->setCurrentWidget(m_hint);
}

} // namespace dexaro
