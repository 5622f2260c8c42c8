/*
 * Turns a clipboard change into an offer of tools. A window activation, or a change made by
 * another program while the window is active, leads to check(), which reads the text and has it
 * classified on a worker thread; show() then maps the kind to tools and fills the bars of both
 * sidebars, and open() acts on a click. m_text is the text now under consideration and m_dismissed
 * the one not to offer again. m_generation ties a running classification to the text it was
 * started for, and clear() makes it stale.
 */
#include "app/shell/ClipboardWatcher.h"

#include "app/fields/ToolFields.h"
#include "app/settings/AppSettings.h"
#include "app/shell/ClipboardBar.h"
#include "app/shell/Shell.h"
#include "app/shell/Sidebar.h"

#include <QClipboard>
#include <QEvent>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QMimeData>
#include <QtConcurrent>

#include <utility>

namespace dexaro {

// The window owns the watcher, while the shell and the settings are held by reference and must
// outlive it.
ClipboardWatcher::ClipboardWatcher(Shell &shell, AppSettings &settings, QWidget *window)
    : QObject(window)
    , m_shell(shell)
    , m_settings(settings)
    , m_window(window)
{
    window->installEventFilter(this);
    for (Sidebar *sidebar : {shell.sidebar(), shell.narrowSidebar()}) {
        connect(sidebar->clipboardBar(), &ClipboardBar::openRequested, this, &ClipboardWatcher::open);
        connect(sidebar->clipboardBar(), &ClipboardBar::dismissed, this, [this] {
            // Saved before clear(), which empties m_text.
            m_dismissed = m_text;
            clear();
        });
    }
    connect(&settings, &AppSettings::changed, this, [this] {
        if (!m_settings.clipboardHints()) {
            clear();
            m_changedSinceRead = true; // offered again when switched back on
        }
    });
    QClipboard *clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::dataChanged, this, [this, clipboard] {
        // Set even when no check follows, so a change made while the window is inactive, or by
        // this program itself, is read at the next activation.
        m_changedSinceRead = true;
        // Some platforms report another program's copy only as the window
        // comes to the front, after it has been activated.
        if (m_window && m_window->isActiveWindow() && !clipboard->ownsClipboard())
            check();
    });
}

QList<Tool> ClipboardWatcher::toolsFor(ClipboardKind kind)
{
    switch (kind) {
    case ClipboardKind::jwt:
        return {Tool::jwt};
    case ClipboardKind::json:
        return {Tool::jsonFormatter, Tool::jsonViewer};
    case ClipboardKind::jsonWithComments:
        return {Tool::jsonFormatter};
    case ClipboardKind::yaml:
        return {Tool::jsonYaml};
    case ClipboardKind::xml:
        return {Tool::xml};
    case ClipboardKind::cron:
        return {Tool::cron};
    case ClipboardKind::unixTimestamp:
    case ClipboardKind::isoDate:
        return {Tool::timestamp};
    case ClipboardKind::base64:
        return {Tool::base64};
    case ClipboardKind::base64Image:
        return {Tool::base64ToImage};
    case ClipboardKind::urlEncoded:
    case ClipboardKind::url:
        return {Tool::url};
    case ClipboardKind::sql:
        return {Tool::sql};
    case ClipboardKind::markdown:
        return {Tool::markdown};
    case ClipboardKind::regex:
        return {Tool::regex};
    // No tool takes these as input.
    case ClipboardKind::uuid:
    case ClipboardKind::hexColor:
        return {};
    }
    return {};
}

bool ClipboardWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowActivate)
        check();
    // The activation is only observed, never consumed, so the window still handles it.
    return QObject::eventFilter(watched, event);
}

void ClipboardWatcher::check()
{
    if (!m_settings.clipboardHints()) {
        clear();
        return;
    }
    // Takes the flag and resets it in one step. The settings test comes before it, so a change is
    // not used up while hints are off.
    if (!std::exchange(m_changedSinceRead, false))
        return;
    ++m_reads;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText()) {
        clear();
        return;
    }
    QString text = QGuiApplication::clipboard()->text();
    // The length is tested first, so an oversized text is never copied by trimmed().
    if (text.size() > clipboardkind::maxLength || text.trimmed().isEmpty() || text == m_dismissed) {
        clear();
        return;
    }
    if (text == m_text)
        return; // already offered (or already found to be ordinary text)
    m_text = text;
    // If one text starts as generation 5 and another is copied before it is done, the second runs
    // as 6. The first result then finds 5 != 6 and is dropped, whichever finishes first.
    const quint64 generation = ++m_generation;
    // A megabyte of JSON takes a moment to parse: off the UI thread.
    auto *watcher = new QFutureWatcher<std::optional<ClipboardKind>>(this);
    // Connected before setFuture(), so that a quick run cannot finish unnoticed. The watcher
    // deletes itself even when its result is stale.
    connect(watcher, &QFutureWatcher<std::optional<ClipboardKind>>::finished, this,
            [this, watcher, generation, text] {
                watcher->deleteLater();
                if (generation == m_generation)
                    show(text, watcher->result());
            });
    watcher->setFuture(QtConcurrent::run([text] { return clipboardkind::classify(text); }));
}

// With no kind, or no tool left, only the bars are cleared: m_text stays, so check() does not
// classify the same text again. Tools are left only if there was a kind, which is why *kind can be
// read below.
void ClipboardWatcher::show(const QString &, std::optional<ClipboardKind> kind)
{
    QList<Tool> tools = kind ? toolsFor(*kind) : QList<Tool>();
    // No need to offer the tool the user is already in.
    if (!m_shell.isNarrow())
        tools.removeAll(m_shell.selected());
    for (Sidebar *sidebar : {m_shell.sidebar(), m_shell.narrowSidebar()}) {
        if (tools.isEmpty())
            sidebar->clipboardBar()->clear();
        else
            sidebar->clipboardBar()->offer(clipboardkind::describe(*kind), tools);
    }
}

void ClipboardWatcher::clear()
{
    ++m_generation;
    m_text.clear();
    for (Sidebar *sidebar : {m_shell.sidebar(), m_shell.narrowSidebar()})
        sidebar->clipboardBar()->clear();
}

void ClipboardWatcher::open(Tool tool)
{
    const QString text = m_text;
    // An opened text counts as dismissed too, so it is not offered again. The local copy is needed
    // because clear() empties m_text.
    m_dismissed = text;
    clear();
    m_shell.openTool(tool);
    // The copied text goes into the tool's input only when that is empty:
    // whatever the user had typed there is never replaced.
    ToolFields *fields = m_shell.fieldsFor(tool);
    const FieldMap current = fields->snapshot();
    // The target is the field called "input", or else the tool's only field. With several fields
    // and none of that name, key stays empty and nothing is filled in.
    QString key;
    if (current.contains(QStringLiteral("input")))
        key = QStringLiteral("input");
    else if (current.size() == 1)
        key = current.firstKey();
    if (!key.isEmpty() && current.value(key).trimmed().isEmpty())
        fields->restore({{key, text}});
}

} // namespace dexaro
