#pragma once

#include "app/saved_inputs/SavedContentStore.h"
#include "app/saved_inputs/SavedInput.h"
#include "app/tools/Tool.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>

#include <memory>

namespace dexaro {

class PreferencesStore;

// The named inputs saved per tool, newest first. The index of each tool is
// kept in the preferences store under "saved.<tool name>"; the texts are in
// the content store.
class SavedInputs : public QObject
{
    Q_OBJECT
public:
    using Lists = QMap<Tool, QList<SavedInput>>;

    // Without a content store the texts are kept in memory.
    explicit SavedInputs(std::shared_ptr<SavedContentStore> content = nullptr, Lists lists = {},
                         PreferencesStore *prefs = nullptr, QObject *parent = nullptr);

    struct Loaded
    {
        std::shared_ptr<SavedContentStore> content;
        Lists lists;
        PreferencesStore *prefs = nullptr;
    };
    // Reads every tool's index, moves entries of the older inline form into
    // content files and rewrites their index. Never fails: on any error it logs
    // one line and gives an empty, memory-only result. Blocking; run it on a worker.
    static Loaded readStored(PreferencesStore *prefs, std::shared_ptr<SavedContentStore> content);
    // The above with the file content store of the application-support directory.
    static QFuture<Loaded> load(PreferencesStore *prefs);

    static QString indexKey(Tool tool);

    SavedContentStore &content() const { return *m_content; }
    PreferencesStore *prefs() const { return m_prefs; }

    QList<SavedInput> forTool(Tool tool) const { return m_lists.value(tool); }
    // An entry of the tool has exactly this name once it is trimmed.
    bool contains(Tool tool, const QString &name) const;

    // Stores the texts under a new entry that replaces those of the same name.
    // Fails with a ToolException carrying the message for the user.
    QFuture<void> save(Tool tool, const QString &name, const FieldMap &fields);
    QFuture<FieldMap> read(const SavedInput &input);
    // Removes every entry of the tool with exactly this name, and their texts.
    void remove(Tool tool, const QString &name);

    static QString newId(Tool tool);

signals:
    void changed();

private:
    void applyChange(Tool tool);
    void storeIndex(Tool tool);
    void deleteContent(const QString &id);

    std::shared_ptr<SavedContentStore> m_content;
    Lists m_lists;
    PreferencesStore *m_prefs = nullptr;
};

} // namespace dexaro
