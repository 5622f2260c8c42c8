#pragma once

#include "app/tools/Tool.h"

#include <QWidget>

namespace dexaro {

class KitButton;
class SavedInputs;
class ToolFields;

// Save and Load in a tool's header. Shows nothing for a tool without
// savable fields; Load is disabled while nothing is saved for the tool.
class SavedInputsButtons : public QWidget
{
    Q_OBJECT
public:
    SavedInputsButtons(Tool tool, ToolFields *fields, SavedInputs *saved, bool compact,
                       QWidget *parent = nullptr);

    KitButton *saveButton() const { return m_save; }
    KitButton *loadButton() const { return m_load; }

    void openSave();
    void openLoad();

private:
    void refresh();

    Tool m_tool;
    ToolFields *m_fields;
    SavedInputs *m_saved;
    KitButton *m_save;
    KitButton *m_load;
};

} // namespace dexaro
