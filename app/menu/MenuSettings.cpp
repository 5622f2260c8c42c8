/*
 * Keeps the order of the tools in the menu and the set of hidden ones, and stores both as lists of
 * names. load reads them on a worker, where unreadable data turns into defaults. The constructor
 * then repairs the lists, so that m_order holds each tool exactly once and m_hidden has no
 * repeats. Every later change goes through applyChange, which tells listeners first and then
 * saves.
 */
#include "app/menu/MenuSettings.h"

#include "app/prefs/PreferencesStore.h"
#include "app/prefs/WorkerTask.h"
#include "core/errors/ToolException.h"

#include <QDebug>

namespace dexaro {
namespace {

const QString orderKey = QStringLiteral("menu.order");
const QString hiddenKey = QStringLiteral("menu.hidden");

// Keeps the given tools in order without repeats, then appends the missing ones.
QList<Tool> complete(const QList<Tool> &order)
{
    QList<Tool> result;
    for (Tool tool : order) {
        if (!result.contains(tool))
            result.append(tool);
    }
    // Tools absent from a stored order land at the end: with tools A, B, C and D, a stored C, A, C
    // becomes C, A, B, D. An empty order becomes the default one.
    for (Tool tool : tools::all()) {
        if (!result.contains(tool))
            result.append(tool);
    }
    return result;
}

QList<Tool> toolsNamed(const QStringList &names)
{
    QList<Tool> result;
    for (const QString &name : names) {
        // Names that match no tool are skipped, so a stored list may still mention tools that do
        // not exist.
        if (const auto tool = tools::byName(name))
            result.append(*tool);
    }
    return result;
}

QStringList namesOf(const QList<Tool> &list)
{
    QStringList names;
    for (Tool tool : list)
        names.append(tools::name(tool));
    return names;
}

} // namespace

MenuSettings::MenuSettings(std::optional<QList<Tool>> order, QList<Tool> hidden, PreferencesStore *prefs,
                           QObject *parent)
    : QObject(parent)
    , m_order(complete(order.value_or(QList<Tool>())))
    , m_prefs(prefs)
{
    // Unlike the order, this list is not completed: a tool missing from it is simply visible.
    for (Tool tool : hidden) {
        if (!m_hidden.contains(tool))
            m_hidden.append(tool);
    }
}

MenuSettings::Loaded MenuSettings::decode(const std::optional<QStringList> &orderNames,
                                          const std::optional<QStringList> &hiddenNames)
{
    Loaded loaded;
    // An absent list leaves the field as it is in a fresh Loaded, which keeps "nothing stored"
    // apart from a stored empty order.
    if (orderNames)
        loaded.order = toolsNamed(*orderNames);
    if (hiddenNames)
        loaded.hidden = toolsNamed(*hiddenNames);
    return loaded;
}

MenuSettings::Loaded MenuSettings::readStored(PreferencesStore *prefs)
{
    if (!prefs)
        return {};
    try {
        prefs->open();
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Menu settings unavailable: ") +
                                    errorMessage(std::current_exception());
        // The result carries no store, so the menu works on defaults and later changes stay in
        // memory.
        return {};
    }
    QFuture<void> clearObsolete =
        prefs->clear({QStringLiteral("menu.pinned"), QStringLiteral("menu.recent")});
    // A malformed list falls back to its own default; the next save writes
    // both keys whole, so the file heals then.
    const auto readList = [prefs](const QString &key) -> std::optional<QStringList> {
        // Each key has its own try, so a malformed order does not cost the user the hidden list.
        try {
            return prefs->getStringList(key);
        } catch (...) {
            qWarning().noquote() << QStringLiteral("Menu setting reset to its default: ") +
                                        errorMessage(std::current_exception());
            return std::nullopt;
        }
    };
    Loaded loaded = decode(readList(orderKey), readList(hiddenKey));
    try {
        // Waiting rethrows a failed clear. It is only logged, as the lists already read are still
        // good.
        clearObsolete.waitForFinished();
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Could not save menu settings: ") +
                                    errorMessage(std::current_exception());
    }
    loaded.prefs = prefs;
    return loaded;
}

QFuture<MenuSettings::Loaded> MenuSettings::load(PreferencesStore *prefs)
{
    return runOnWorker([prefs] { return readStored(prefs); });
}

QList<Tool> MenuSettings::toolsIn(ToolCategory category) const
{
    QList<Tool> result;
    for (Tool tool : m_order) {
        if (tools::category(tool) == category)
            result.append(tool);
    }
    return result;
}

std::optional<Tool> MenuSettings::firstVisible() const
{
    // Category order comes before m_order: a visible tool in the first category wins even if one
    // from a later category stands earlier in m_order.
    for (ToolCategory category : tools::categories()) {
        for (Tool tool : toolsIn(category)) {
            if (!isHidden(tool))
                return tool;
        }
    }
    return std::nullopt;
}

bool MenuSettings::isDefault() const
{
    return m_hidden.isEmpty() && m_order == tools::all();
}

void MenuSettings::reset()
{
    if (isDefault())
        return;
    m_order = tools::all();
    m_hidden.clear();
    applyChange();
}

// Both positions count within the category, hidden tools included, not within m_order.
void MenuSettings::move(ToolCategory category, int from, int to)
{
    QList<Tool> section = toolsIn(category);
    if (from == to || from < 0 || from >= section.size())
        return;
    // A target past the end means the last place: with three tools, 99 becomes 2. The section has
    // at least one tool here, so the bounds are in order. Clamping can make both positions equal,
    // hence the second check.
    to = std::clamp(to, 0, int(section.size()) - 1);
    if (from == to)
        return;
    section.move(from, to);
    int next = 0;
    // Writes the section back into the slots its category already held, so other tools stay put.
    // With A1, B1, A2, A3, moving A from 0 to 2 gives A2, B1, A3, A1.
    for (Tool &slot : m_order) {
        if (tools::category(slot) == category)
            slot = section.at(next++);
    }
    applyChange();
}

void MenuSettings::setHidden(Tool tool, bool hidden)
{
    // Returning early avoids a needless signal and save, and keeps a tool from being listed twice.
    if (hidden == isHidden(tool))
        return;
    if (hidden)
        m_hidden.append(tool);
    else
        m_hidden.removeAll(tool);
    applyChange();
}

// Call this only once both lists are in their final state, because listeners may read them during
// the signal. They are told even when there is no store to save to.
void MenuSettings::applyChange()
{
    emit changed();
    if (!m_prefs)
        return;
    // Both keys carry the complete current value, so writes in flight never
    // lose a change; the store writes them in order.
    const QString failure = QStringLiteral("Could not save menu settings: ");
    logFailure(m_prefs->setStringList(orderKey, namesOf(m_order)), failure);
    logFailure(m_prefs->setStringList(hiddenKey, namesOf(m_hidden)), failure);
}

} // namespace dexaro
