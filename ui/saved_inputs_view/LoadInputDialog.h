#pragma once

#include "app/saved_inputs/SavedInput.h"
#include "app/tools/Tool.h"
#include "ui/saved_inputs_view/DialogFrame.h"

class QLineEdit;

namespace dexaro {

class Hint;
class SavedInputList;
class SavedInputListModel;
class SavedInputs;
class StatusBanner;
class ToolFields;

// Lists the tool's saved inputs, filtered by name; picking one restores its
// texts into the page.
class LoadInputDialog : public DialogFrame
{
    Q_OBJECT
public:
    LoadInputDialog(Tool tool, ToolFields *fields, SavedInputs *saved, QWidget *parent = nullptr);

    QLineEdit *searchEdit() const { return m_search; }
    // The entries listed, top to bottom.
    QList<SavedInput> shownEntries() const;
    SavedInputList *list() const { return m_list; }
    SavedInputListModel *listModel() const { return m_model; }
    QString emptyText() const;
    QString errorText() const;

    // The entries whose name contains the trimmed search, ignoring case.
    static QList<SavedInput> matching(const QList<SavedInput> &entries, const QString &search);
    // What Enter loads: the one exact match regardless of case, else the one
    // match at all; nothing otherwise.
    static std::optional<SavedInput> submitted(const QList<SavedInput> &entries, const QString &search);

    void load(const SavedInput &entry);

private:
    void refresh();
    void submit();
    bool eventFilter(QObject *watched, QEvent *event) override;

    Tool m_tool;
    ToolFields *m_fields;
    SavedInputs *m_saved;
    QLineEdit *m_search;
    StatusBanner *m_banner;
    Hint *m_empty;
    SavedInputListModel *m_model;
    SavedInputList *m_list;
    bool m_loading = false;
};

} // namespace dexaro
