/*
 * Rebuilds index entries from the stored texts alone by comparing the store's ids with those in
 * the lists. Tool and date are parsed from the id, so this depends on the format made by
 * SavedInputs::newId. The lists are changed in place, and the caller has to store those of the
 * returned tools.
 */
#include "app/saved_inputs/UnindexedContent.h"

#include "core/errors/ToolException.h"

#include <QDebug>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace dexaro {
namespace {

// Ids are "<tool name>-<microseconds since the epoch>-<random>".
std::optional<Tool> toolOfId(const QString &id)
{
    // For "json-1700000000000000-abc" the first section is "json"; a tool name containing a dash
    // would be cut short.
    return tools::byName(id.section(u'-', 0, 0));
}

QDateTime dateOfId(const QString &id)
{
    bool ok = false;
    const qint64 micros = id.section(u'-', 1, 1).toLongLong(&ok);
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::UTC);
    // The microseconds are cut to milliseconds; a part that is no positive number gives the
    // current time.
    return ok && micros > 0 && date.isValid() ? date : QDateTime::currentDateTimeUtc();
}

// With "A" and "A (2)" taken, the result is "A (3)".
QString uniqueName(const QList<SavedInput> &list, const QString &wanted)
{
    const auto taken = [&list](const QString &name) {
        return std::any_of(list.begin(), list.end(), [&name](const SavedInput &e) { return e.name == name; });
    };
    QString name = wanted;
    for (int n = 2; taken(name); ++n)
        name = QStringLiteral("%1 (%2)").arg(wanted).arg(n);
    return name;
}

} // namespace

QList<Tool> recoverUnindexed(SavedInputs::Lists &lists, SavedContentStore &content)
{
    QSet<QString> indexed;
    for (const QList<SavedInput> &list : std::as_const(lists)) {
        for (const SavedInput &input : list)
            indexed.insert(input.id);
    }
    QList<Tool> changed;
    for (const QString &id : content.storedIds()) {
        const std::optional<Tool> tool = toolOfId(id);
        if (indexed.contains(id) || !tool)
            continue;
        std::optional<FieldMap> fields;
        try {
            // Blocks until the read ends and rethrows its error, which costs only this one text.
            fields = content.read(id).result();
        } catch (...) {
            qWarning().noquote() << QStringLiteral("Could not recover saved content %1: ").arg(id) +
                                        errorMessage(std::current_exception());
        }
        if (!fields)
            continue;
        SavedInput input;
        input.id = id;
        input.savedAt = dateOfId(id);
        QList<SavedInput> &list = lists[*tool];
        // Texts saved within the same second get the same date text, hence the search for a free
        // name.
        input.name = uniqueName(
            list, QStringLiteral("Recovered ") +
                      QLocale(QLocale::English, QLocale::UnitedStates)
                          .toString(input.savedAt.toLocalTime(), QStringLiteral("d MMM y, HH:mm:ss")));
        input.preview = SavedInput::previewOf(*fields);
        for (const QString &text : std::as_const(*fields))
            input.length += text.size();
        list.append(input);
        if (!changed.contains(*tool))
            changed.append(*tool);
    }
    for (Tool tool : changed) {
        QList<SavedInput> &list = lists[tool];
        // Recovered entries were appended at the end, so the list needs sorting; a stable sort
        // keeps the order of entries with equal dates.
        std::stable_sort(list.begin(), list.end(),
                         [](const SavedInput &a, const SavedInput &b) { return a.savedAt > b.savedAt; });
    }
    return changed;
}

} // namespace dexaro
