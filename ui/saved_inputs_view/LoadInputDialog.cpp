/*
 * Lists one tool's stored inputs behind a search box and puts the chosen one back into the page.
 * Typing sets the model's filter and then runs refresh(), which swaps the list for a hint when no
 * row is left; a change in the store reloads the model and takes the same path. A click, Enter in
 * the list and Enter in the search all end in load(), which reads the texts through a future and
 * restores them before the dialog accepts. m_loading allows one read at a time.
 */
#include "ui/saved_inputs_view/LoadInputDialog.h"

#include "app/fields/ToolFields.h"
#include "app/saved_inputs/SavedInputs.h"
#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "core/errors/ToolException.h"
#include "ui/kit/components/Hint.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/components/StatusBanner.h"
#include "ui/saved_inputs_view/DialogButton.h"
#include "ui/saved_inputs_view/SavedInputList.h"
#include "ui/saved_inputs_view/SavedInputListModel.h"

#include <QAction>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace dexaro {
namespace {

constexpr char16_t searchGlyph = 0xE8B6;

} // namespace

LoadInputDialog::LoadInputDialog(Tool tool, ToolFields *fields, SavedInputs *saved, QWidget *parent)
    : DialogFrame(QStringLiteral("Load input · ") + tools::title(tool), {460, 620}, parent)
    , m_tool(tool)
    , m_fields(fields)
    , m_saved(saved)
    , m_search(new QLineEdit)
    , m_banner(new StatusBanner)
    , m_empty(new Hint)
    , m_model(new SavedInputListModel(this))
    , m_list(new SavedInputList(m_model))
{
    setObjectName(QStringLiteral("loadInputDialog"));
    m_search->setObjectName(QStringLiteral("searchEdit"));
    m_search->setPlaceholderText(QStringLiteral("Name"));
    m_search->setMinimumHeight(32);
    m_search->setClearButtonEnabled(true);
    auto *searchIcon = m_search->addAction(QIcon(), QLineEdit::LeadingPosition);
    // Icon, style sheet and placeholder colour are all built from palette values, so they are made
    // anew together. The focused edge is 1px thicker and the padding 1px smaller, 1 + 4 = 2 + 3
    // and 1 + 6 = 2 + 5, so the text does not move when the box gains focus.
    kitstyle::followTheme(m_search, [this, searchIcon] {
        const Palette &p = Palette::current();
        searchIcon->setIcon(kitstyle::glyphIcon(searchGlyph, p.muted, 18));
        m_search->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                                               " border-radius: 8px; padding: 4px 6px;"
                                               " selection-background-color: %4; }"
                                               "QLineEdit:focus { border: 2px solid %5; padding: 3px 5px; }")
                                    .arg(kitstyle::css(p.field), kitstyle::css(p.text),
                                         kitstyle::css(p.border), kitstyle::css(p.selection),
                                         kitstyle::css(focusring::color(p))));
        // The style sheet names no placeholder colour; it is set on a copy of the palette, which
        // keeps the other roles.
        QPalette colours = m_search->palette();
        colours.setColor(QPalette::PlaceholderText, p.muted);
        m_search->setPalette(colours);
    });
    m_banner->hide();
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);

    m_list->setMinimumHeight(220);

    body()->addWidget(m_search);
    body()->addWidget(m_banner);
    body()->addWidget(m_empty);
    body()->addWidget(m_list, 1);

    auto *close = new DialogButton(QStringLiteral("Close"), DialogButton::Kind::plain);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    addAction(close);
    setFocusProxy(m_search);

    // The filter has to be set first, since refresh() decides by the model's row count.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_model->setSearch(text);
        refresh();
    });
    connect(m_search, &QLineEdit::returnPressed, this, &LoadInputDialog::submit);
    // Lets eventFilter() see the Down key before the line edit handles it.
    m_search->installEventFilter(this);
    connect(m_list, &SavedInputList::loadRequested, this, [this](int row) { load(m_model->entryAt(row)); });
    connect(m_list, &SavedInputList::deleteRequested, this,
            [this](int row) { m_saved->remove(m_tool, m_model->entryAt(row).name); });
    // Deleting a row does not touch the model directly. The rows follow the store through this
    // signal, which reads the tool's entries again and keeps the current search.
    connect(saved, &SavedInputs::changed, this, [this] {
        m_model->setEntries(m_saved->forTool(m_tool));
        refresh();
    });
    // The signal above reports later changes only, so the first fill is done by hand.
    m_model->setEntries(saved->forTool(tool));
    refresh();
}

QList<SavedInput> LoadInputDialog::matching(const QList<SavedInput> &entries, const QString &search)
{
    const QString needle = search.trimmed().toLower();
    // A search of spaces alone trims to nothing and so lists everything.
    if (needle.isEmpty())
        return entries;
    QList<SavedInput> result;
    for (const SavedInput &entry : entries) {
        if (entry.name.toLower().contains(needle))
            result << entry;
    }
    return result;
}

// Looks for exact names among the matches only, which loses none, as a name equal to the search
// also contains it. With “Test” and “test 2”, the search “TEST ” matches both but equals one, so
// “Test” is returned. With “Test” and “test” there are two equal names and two matches, so nothing
// is. An empty search returns the entry if the tool has just one.
std::optional<SavedInput> LoadInputDialog::submitted(const QList<SavedInput> &entries, const QString &search)
{
    const QList<SavedInput> matches = matching(entries, search);
    const QString wanted = search.trimmed();
    std::optional<SavedInput> exact;
    int exactCount = 0;
    for (const SavedInput &entry : matches) {
        if (entry.name.compare(wanted, Qt::CaseInsensitive) == 0) {
            exact = entry;
            ++exactCount;
        }
    }
    if (exactCount == 1)
        return exact;
    if (matches.size() == 1)
        return matches.first();
    return std::nullopt;
}

QList<SavedInput> LoadInputDialog::shownEntries() const
{
    return m_model->shown();
}

QString LoadInputDialog::emptyText() const
{
    // isVisibleTo() ignores whether the dialog itself is on screen, so the answer is right before
    // it is opened too.
    return m_empty->isVisibleTo(this) ? m_empty->text() : QString();
}

QString LoadInputDialog::errorText() const
{
    return m_banner->isVisibleTo(this) ? m_banner->message() : QString();
}

void LoadInputDialog::refresh()
{
    const bool none = m_model->rowCount() == 0;
    if (none) {
        // Tells an empty store from a search that filters everything out.
        m_empty->setText(!m_model->hasEntries()
                             ? QStringLiteral("Nothing saved for this tool yet.")
                             : QStringLiteral("No saved input is named like “%1”.").arg(m_search->text()));
    }
    m_empty->setVisible(none);
    m_list->setVisible(!none);
}

// Down in the search moves to the list, so every entry is in reach of the keyboard.
bool LoadInputDialog::eventFilter(QObject *watched, QEvent *event)
{
    // With no rows the key goes on to the search box, as the list is hidden then.
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && m_model->rowCount() > 0) {
        m_list->setFocus(Qt::TabFocusReason);
        // Starts at the top even if the list still has a current row from an earlier visit, which
        // its focusInEvent() would keep.
        m_list->setCurrentIndex(m_model->index(0, 0));
        return true;
    }
    return DialogFrame::eventFilter(watched, event);
}

void LoadInputDialog::submit()
{
    // Asks the store rather than the shown rows, but matching() applies the same name rule as the
    // model's filter.
    if (const std::optional<SavedInput> entry = submitted(m_saved->forTool(m_tool), m_search->text()))
        load(*entry);
}

void LoadInputDialog::load(const SavedInput &entry)
{
    // A second click or Enter during a read is dropped, so two results cannot both be restored.
    if (m_loading)
        return;
    m_loading = true;
    m_banner->hide();
    setBusy(true);
    auto *watcher = new QFutureWatcher<FieldMap>(this);
    connect(watcher, &QFutureWatcher<FieldMap>::finished, this, [this, watcher] {
        // Deleted later because this code runs inside the watcher's own signal.
        watcher->deleteLater();
        if (!isVisible())
            return; // closed meanwhile: the page keeps its texts
        m_loading = false;
        setBusy(false);
        FieldMap texts;
        try {
            // result() rethrows an exception carried by the future. The dialog then stays open
            // with the banner, and as m_loading is already false another entry can be picked.
            texts = watcher->future().result();
        } catch (...) {
            m_banner->setMessage(errorMessage(std::current_exception()), true);
            m_banner->show();
            return;
        }
        // The dialog may be built without fields; it then accepts without restoring anything.
        if (m_fields)
            m_fields->restore(texts);
        accept();
    });
    // Set after connecting, so that finished is not missed when the read is already over.
    watcher->setFuture(m_saved->read(entry));
}

} // namespace dexaro
