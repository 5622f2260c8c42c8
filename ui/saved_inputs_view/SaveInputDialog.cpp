/*
 * Stores the texts captured at construction under a name the user types. The constructor builds
 * one of two layouts: a name box with note and error, or just a hint when there is nothing to
 * save, in which case those three pointers stay null. refresh() derives the note, the button and
 * the busy state from the name, the store and m_saving, so it runs after typing, after a store
 * change, and when a write starts or fails. save() writes through a future, then announces the
 * name and accepts, or shows the error and allows another try.
 */
#include "ui/saved_inputs_view/SaveInputDialog.h"

#include "app/fields/ToolFields.h"
#include "app/saved_inputs/SavedInputs.h"
#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "core/errors/ToolException.h"
#include "ui/kit/components/Hint.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/components/LinesLabel.h"
#include "ui/saved_inputs_view/DialogButton.h"

#include <QFutureWatcher>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace dexaro {
namespace {

// Only space, tab, line feed and carriage return count as blank; any other character in any field
// makes this true. Fields holding “ \\n” and “x” count as input, an empty map does not.
bool holdsInput(const FieldMap &snapshot)
{
    for (const QString &text : snapshot) {
        for (const QChar c : text) {
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                return true;
        }
    }
    return false;
}

} // namespace

// m_hasInput is computed from m_snapshot, so the snapshot must stay declared before it in the
// class: members are initialised in that order. Without fields the snapshot is empty and the hint
// layout is built.
SaveInputDialog::SaveInputDialog(Tool tool, ToolFields *fields, SavedInputs *saved, QWidget *parent)
    : DialogFrame(QStringLiteral("Save input · ") + tools::title(tool), {460, 620}, parent)
    , m_tool(tool)
    , m_saved(saved)
    , m_snapshot(fields ? fields->snapshot() : FieldMap())
    , m_hasInput(holdsInput(m_snapshot))
    , m_save(new DialogButton(QStringLiteral("Save"), DialogButton::Kind::main))
{
    setObjectName(QStringLiteral("saveInputDialog"));
    if (m_hasInput) {
        m_name = new QLineEdit;
        m_name->setObjectName(QStringLiteral("nameEdit"));
        m_name->setPlaceholderText(QStringLiteral("Name"));
        m_name->setMinimumHeight(34);
        m_note = new LinesLabel(3, &Palette::muted);
        m_error = new LinesLabel(3, &Palette::danger);
        m_note->setObjectName(QStringLiteral("noteText"));
        m_error->setObjectName(QStringLiteral("errorText"));
        for (LinesLabel *label : {m_note, m_error}) {
            label->setFont(kitstyle::smallBody(this));
            label->hide();
        }
        body()->addWidget(m_name);
        body()->addWidget(m_note);
        body()->addWidget(m_error);
        // The old error is cleared before refresh(), which then drops the red edge and may show
        // the note again.
        connect(m_name, &QLineEdit::textChanged, this, [this] {
            m_error->setText(QString());
            refresh();
        });
        connect(m_name, &QLineEdit::returnPressed, this, &SaveInputDialog::save);
        kitstyle::followTheme(m_name, [this] { restyle(); });
        setFocusProxy(m_name);
    } else {
        auto *hint = new Hint(QStringLiteral("Enter some input in the tool first, then save it here."));
        hint->setWordWrap(true);
        body()->addWidget(hint);
    }
    body()->addStretch(1);

    auto *cancel = new DialogButton(QStringLiteral("Cancel"), DialogButton::Kind::plain);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    m_save->setObjectName(QStringLiteral("saveButton"));
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_save, &QAbstractButton::clicked, this, &SaveInputDialog::save);
    addAction(cancel);
    addAction(m_save);
    // A store change while the dialog is open can turn Save into Replace or back.
    connect(saved, &SavedInputs::changed, this, &SaveInputDialog::refresh);
    refresh();
}

QString SaveInputDialog::errorText() const
{
    return m_error ? m_error->text() : QString();
}

QString SaveInputDialog::noteText() const
{
    // isHidden() looks at the label's own state, so this also works before the dialog is shown.
    return m_note && !m_note->isHidden() ? m_note->text() : QString();
}

// The name box's edge turns red while an error shows.
void SaveInputDialog::restyle()
{
    const Palette &p = Palette::current();
    // Needs the name box and the error label, so it is called in the layout with input only. The
    // focused edge grows by 1px while the padding shrinks by 1px, which keeps the text in place.
    const bool failed = !m_error->text().isEmpty();
    m_name->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                                         " border-radius: 8px; padding: 6px 10px;"
                                         " selection-background-color: %4; }"
                                         "QLineEdit:focus { border: 2px solid %5; padding: 5px 9px; }")
                              .arg(kitstyle::css(p.field), kitstyle::css(p.text),
                                   kitstyle::css(failed ? p.danger : p.border), kitstyle::css(p.selection),
                                   kitstyle::css(failed ? p.danger : focusring::color(p))));
    QPalette colours = m_name->palette();
    colours.setColor(QPalette::PlaceholderText, p.muted);
    m_name->setPalette(colours);
}

void SaveInputDialog::refresh()
{
    // Trimmed just as in save(), so the name checked here is the one that would be written.
    const QString name = m_name ? m_name->text().trimmed() : QString();
    const bool replaces = !name.isEmpty() && m_saved->contains(m_tool, name);
    if (m_note) {
        m_note->setText(replaces ? QStringLiteral("Replaces the saved input with this name.") : QString());
        // An error takes precedence: the note keeps its text but stays hidden until the error is
        // gone.
        m_note->setVisible(replaces && m_error->text().isEmpty());
        m_error->setVisible(!m_error->text().isEmpty());
        restyle();
    }
    m_save->setText(replaces ? QStringLiteral("Replace") : QStringLiteral("Save"));
    m_save->setAccessibleName(m_save->text());
    // The two labels differ in width, so the layout has to ask for the size again.
    m_save->updateGeometry();
    m_save->setEnabled(m_hasInput && !m_saving && !name.isEmpty());
    setBusy(m_saving);
    growToFit();
}

void SaveInputDialog::save()
{
    // Enter in the name box arrives here without the button, so the button's state is the gate for
    // both ways. It rules out missing input, a blank name and a write already running, and it
    // guarantees that m_name exists.
    if (!m_save->isEnabled())
        return;
    // Kept by value for the callback, so the name announced is the one written, whatever the box
    // holds by then.
    const QString name = m_name->text().trimmed();
    // Set before refresh(), which disables the button and marks the dialog busy from it.
    m_saving = true;
    refresh();
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, name] {
        watcher->deleteLater();
        if (!isVisible())
            return; // closed meanwhile: the entry is stored all the same
        m_saving = false;
        try {
            // The future is already finished, so this does not block; it is called to rethrow an
            // exception from the write.
            watcher->future().waitForFinished();
        } catch (...) {
            // The text must be in place before refresh(), which shows the label, hides the note
            // and reddens the edge because of it.
            m_error->setText(errorMessage(std::current_exception()));
            refresh();
            return;
        }
        emit saved(name);
        accept();
    });
    // Connected first, so a write that is already over still reports finished.
    watcher->setFuture(m_saved->save(m_tool, name, m_snapshot));
}

} // namespace dexaro
