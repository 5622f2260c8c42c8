#pragma once

#include "app/tools/Tool.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

namespace dexaro {

class PreferencesStore;

// The order of the tools in the sidebar and which tools are hidden.
// `order` is always a permutation of all tools.
class MenuSettings : public QObject
{
    Q_OBJECT
public:
    explicit MenuSettings(std::optional<QList<Tool>> order = std::nullopt, QList<Tool> hidden = {},
                          PreferencesStore *prefs = nullptr, QObject *parent = nullptr);

    struct Loaded
    {
        std::optional<QList<Tool>> order;
        QList<Tool> hidden;
        PreferencesStore *prefs = nullptr;
    };
    // Reads the order and hidden tools and clears the obsolete keys. Never
    // fails: on any error it logs one line and gives the defaults without a store.
    static Loaded readStored(PreferencesStore *prefs);
    static QFuture<Loaded> load(PreferencesStore *prefs);
    // Stored names to tools; names of no tool are dropped.
    static Loaded decode(const std::optional<QStringList> &orderNames,
                         const std::optional<QStringList> &hiddenNames);

    const QList<Tool> &order() const { return m_order; }
    const QList<Tool> &hidden() const { return m_hidden; }
    PreferencesStore *prefs() const { return m_prefs; }

    bool isHidden(Tool tool) const { return m_hidden.contains(tool); }
    // The tools of one section in menu order, hidden ones included.
    QList<Tool> toolsIn(ToolCategory category) const;
    // The first tool not hidden, section by section; nothing when all are hidden.
    std::optional<Tool> firstVisible() const;
    bool isDefault() const;

    void reset();
    // Moves one tool within its section; `to` is its final position there.
    void move(ToolCategory category, int from, int to);
    void setHidden(Tool tool, bool hidden);

signals:
    void changed();

private:
    void applyChange();

    QList<Tool> m_order;
    QList<Tool> m_hidden;
    PreferencesStore *m_prefs = nullptr;
};

} // namespace dexaro
