/*
 * Provides the Save and Load buttons for a tool and opens their dialogs. A static object registers
 * a factory that builds the widget when both fields and store are given. From then on a change in
 * either runs refresh(), which hides the pair while the fields report themselves empty and
 * disables Load while the tool has nothing saved.
 */
#include "ui/saved_inputs_view/SavedInputsButtons.h"

#include "app/fields/ToolFields.h"
#include "app/pages/ShellHooks.h"
#include "app/saved_inputs/SavedInputs.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/MessageBar.h"
#include "ui/kit/components/ShowError.h"
#include "ui/saved_inputs_view/LoadInputDialog.h"
#include "ui/saved_inputs_view/SaveInputDialog.h"
#include <QLineEdit>

#include <QHBoxLayout>
#include <QPointer>

namespace dexaro {
namespace {

constexpr char16_t bookmarkAddGlyph = 0xE598;
constexpr char16_t bookmarksGlyph = 0xE98B;

// The object is there for what its construction does. The factory returns null without fields or
// store, because the widget connects to both and refresh() uses them unchecked.
const HeaderActionsRegistration registration([](Tool tool, ToolFields *fields, SavedInputs *saved,
                                                bool compact, QWidget *parent) -> QWidget * {
    if (!fields || !saved)
        return nullptr;
    return new SavedInputsButtons(tool, fields, saved, compact, parent);
});

} // namespace

SavedInputsButtons::SavedInputsButtons(Tool tool, ToolFields *fields, SavedInputs *saved, bool compact,
                                       QWidget *parent)
    : QWidget(parent)
    , m_tool(tool)
    , m_fields(fields)
    , m_saved(saved)
{
    const KitButton::Look look = compact ? KitButton::Look::icon : KitButton::Look::iconText;
    m_save = new KitButton(compact ? QStringLiteral("Save input") : QStringLiteral("Save"), bookmarkAddGlyph,
                           look);
    m_load = new KitButton(compact ? QStringLiteral("Load a saved input") : QStringLiteral("Load"),
                           bookmarksGlyph, look);
    m_save->setObjectName(QStringLiteral("saveInputButton"));
    m_load->setObjectName(QStringLiteral("loadInputButton"));
    // Load gets its tooltip from refresh(), as it depends on the store.
    if (!compact)
        m_save->setToolTip(QStringLiteral("Save the input under a name"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_save);
    row->addWidget(m_load);

    connect(m_save, &QAbstractButton::clicked, this, &SavedInputsButtons::openSave);
    connect(m_load, &QAbstractButton::clicked, this, &SavedInputsButtons::openLoad);
    connect(fields, &ToolFields::changed, this, &SavedInputsButtons::refresh);
    connect(saved, &SavedInputs::changed, this, &SavedInputsButtons::refresh);
    // Sets the first state, since the signals report later changes only.
    refresh();
}

void SavedInputsButtons::refresh()
{
    setVisible(!m_fields->isEmpty());
    const bool any = !m_saved->forTool(m_tool).isEmpty();
    m_load->setEnabled(any);
    m_load->setToolTip(any ? QStringLiteral("Load a saved input") : QStringLiteral("Nothing saved yet"));
}

void SavedInputsButtons::openSave()
{
    // A new dialog each time, so each one takes a fresh snapshot of the fields. It deletes itself
    // on closing.
    QPointer<SaveInputDialog> dialog = new SaveInputDialog(m_tool, m_fields, m_saved, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The message comes only after the write, so the window is tracked and skipped if it is gone
    // by then.
    QPointer<QWidget> context = window();
    connect(dialog, &SaveInputDialog::saved, this, [context](const QString &name) {
        if (context)
            MessageBar::of(context)->showMessage(QStringLiteral("Saved “%1”").arg(name), errorMessageMs);
    });
    // open() returns at once, without waiting for the dialog to close.
    dialog->open();
    // There is no name box when the tool had no input to save.
    if (dialog->nameEdit())
        dialog->nameEdit()->setFocus();
}

void SavedInputsButtons::openLoad()
{
    auto *dialog = new LoadInputDialog(m_tool, m_fields, m_saved, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    dialog->searchEdit()->setFocus();
}

} // namespace dexaro
