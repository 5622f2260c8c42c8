#pragma once

#include "app/saved_inputs/SavedInput.h"
#include "app/tools/Tool.h"
#include "ui/saved_inputs_view/DialogFrame.h"

class QLineEdit;

namespace dexaro {

class DialogButton;
class LinesLabel;
class SavedInputs;
class ToolFields;

// Saves the tool's current texts under a name. The texts are taken once,
// when the dialog opens; typing in the page behind it changes nothing.
class SaveInputDialog : public DialogFrame
{
    Q_OBJECT
public:
    SaveInputDialog(Tool tool, ToolFields *fields, SavedInputs *saved, QWidget *parent = nullptr);

    bool hasInput() const { return m_hasInput; }
    QLineEdit *nameEdit() const { return m_name; }
    DialogButton *mainButton() const { return m_save; }
    QString errorText() const;
    QString noteText() const;
    // The error as shown: up to three lines, the last one cut with an ellipsis.
    LinesLabel *errorLabel() const { return m_error; }

    void save();

signals:
    // The trimmed name, after the store holds the texts.
    void saved(const QString &name);

private:
    void refresh();
    void restyle();

    Tool m_tool;
    SavedInputs *m_saved;
    FieldMap m_snapshot;
    bool m_hasInput = false;
    bool m_saving = false;
    QLineEdit *m_name = nullptr;
    LinesLabel *m_note = nullptr;
    LinesLabel *m_error = nullptr;
    DialogButton *m_save;
};

} // namespace dexaro
