/*
 * Keeps the per-tool lists of saved inputs in step with two stores: the index in the preferences
 * and the texts in the content store. At start-up readStored gathers the lists on a worker, and
 * its result supplies the constructor's arguments. Saving writes the text first and the index
 * after it, while removing updates the index first and then deletes the text. An interruption
 * between the two steps therefore leaves a text without an entry, which recoverUnindexed can pick
 * up, rather than an entry without a text.
 */
#include "app/saved_inputs/SavedInputs.h"

#include "app/prefs/PreferencesStore.h"
#include "app/prefs/WorkerTask.h"
#include "app/saved_inputs/FileContentStore.h"
#include "app/saved_inputs/MemoryContentStore.h"
#include "app/saved_inputs/UnindexedContent.h"
#include "core/errors/ToolException.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace dexaro {
namespace {

// Malformed JSON, or JSON that is not an array, counts as an empty list.
QJsonArray decodeList(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isArray() ? document.array() : QJsonArray();
}

// Written by hand so each entry keeps the key order id, name, savedAt,
// preview, length (QJsonObject would sort the keys).
QString encodeList(const QList<SavedInput> &list)
{
    QByteArray out = "[";
    for (const SavedInput &input : list) {
        // Only the opening bracket is there before the first entry, so a size above 1 means a
        // comma is due.
        if (out.size() > 1)
            out += ',';
        out += "{\"id\":";
        FileContentStore::appendJsonString(out, input.id);
        out += ",\"name\":";
        FileContentStore::appendJsonString(out, input.name);
        out += ",\"savedAt\":";
        FileContentStore::appendJsonString(out, input.savedAt.toUTC().toString(Qt::ISODateWithMs));
        out += ",\"preview\":";
        FileContentStore::appendJsonString(out, input.preview);
        out += ",\"length\":" + QByteArray::number(input.length) + '}';
    }
    out += ']';
    return QString::fromUtf8(out);
}

// An element with both "fields" and an id is not inline; it goes through SavedInput::fromJson
// instead.
bool isInlineForm(const QJsonObject &element)
{
    const QJsonValue id = element.value(QStringLiteral("id"));
    return element.value(QStringLiteral("fields")).isObject() && (id.isUndefined() || id.isNull());
}

// Counts UTF-16 code units, as QString::size does, not bytes or visible characters.
qint64 totalLength(const FieldMap &fields)
{
    qint64 total = 0;
    for (const QString &text : fields)
        total += text.size();
    return total;
}

// Writes the texts of an entry in the older inline form to the content store
// and gives the entry that replaces it.
SavedInput migrate(Tool tool, const QJsonObject &element, SavedContentStore &content)
{
    FieldMap fields;
    const QJsonObject stored = element.value(QStringLiteral("fields")).toObject();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        // Fields that are not strings are dropped, since a FieldMap holds only text.
        if (it->isString())
            fields.insert(it.key(), it->toString());
    }
    SavedInput input;
    input.id = SavedInputs::newId(tool);
    const QJsonValue name = element.value(QStringLiteral("name"));
    input.name = name.isString() ? name.toString().trimmed() : QString();
    if (input.name.isEmpty())
        input.name = QStringLiteral("Untitled");
    const QJsonValue savedAt = element.value(QStringLiteral("savedAt"));
    // A date stored as something other than a string is turned into text first, so parseDate
    // decides alone whether it is usable.
    input.savedAt =
        SavedInput::parseDate(savedAt.isString() ? savedAt.toString() : savedAt.toVariant().toString());
    if (!input.savedAt.isValid())
        input.savedAt = QDateTime::currentDateTimeUtc();
    input.preview = SavedInput::previewOf(fields);
    input.length = totalLength(fields);
    // Waits because the caller later overwrites the index, which until then holds the only copy of
    // these texts. A failed write throws here and ends readStored before that happens.
    content.write(input.id, fields).waitForFinished();
    return input;
}

} // namespace

// A null content store is replaced by a memory store, so m_content is always set and content() can
// dereference it. A null prefs is allowed: changes then stay in m_lists and no index is written.
SavedInputs::SavedInputs(std::shared_ptr<SavedContentStore> content, Lists lists, PreferencesStore *prefs,
                         QObject *parent)
    : QObject(parent)
    , m_content(content ? std::move(content) : std::make_shared<MemoryContentStore>())
    , m_lists(std::move(lists))
    , m_prefs(prefs)
{}

QString SavedInputs::indexKey(Tool tool)
{
    return QStringLiteral("saved.") + tools::name(tool);
}

SavedInputs::Loaded SavedInputs::readStored(PreferencesStore *prefs,
                                            std::shared_ptr<SavedContentStore> content)
{
    if (!prefs || !content)
        return {};
    content->removeLeftovers();
    try {
        prefs->open();
        QStringList keys;
        for (Tool tool : tools::all())
            keys.append(indexKey(tool));
        // Fetches the indexes of all tools in one call; a tool without a stored string is skipped
        // below.
        const QVariantMap stored = prefs->getAll(keys);

        Lists lists;
        QList<Tool> migrated;
        for (Tool tool : tools::all()) {
            const QVariant value = stored.value(indexKey(tool));
            if (value.typeId() != QMetaType::QString)
                continue;
            QList<SavedInput> &list = lists[tool];
            for (const QJsonValue &element : decodeList(value.toString())) {
                if (element.isObject() && isInlineForm(element.toObject())) {
                    // Inline entries keep their place in the list, so the order of the index
                    // survives the move.
                    list.append(migrate(tool, element.toObject(), *content));
                    if (!migrated.contains(tool))
                        migrated.append(tool);
                } else if (const auto input = SavedInput::fromJson(element)) {
                    list.append(*input);
                }
            }
        }
        // Must come after all lists are filled, because any stored id they lack is taken as lost.
        // Entries just migrated are already listed and so are not recovered twice.
        for (Tool tool : recoverUnindexed(lists, *content)) {
            if (!migrated.contains(tool))
                migrated.append(tool);
        }
        // Only lists that differ from their stored index are written back.
        for (Tool tool : migrated)
            prefs->setString(indexKey(tool), encodeList(lists.value(tool))).waitForFinished();
        return {std::move(content), std::move(lists), prefs};
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Saved inputs unavailable: ") +
                                    errorMessage(std::current_exception());
        // The empty result carries neither store, so a SavedInputs built from it works in memory
        // and leaves the stored index untouched.
        return {};
    }
}

QFuture<SavedInputs::Loaded> SavedInputs::load(PreferencesStore *prefs)
{
    // The worker uses the raw prefs pointer, so the store must outlive the returned future.
    return runOnWorker(
        [prefs] { return readStored(prefs, std::shared_ptr<SavedContentStore>(FileContentStore::open())); });
}

bool SavedInputs::contains(Tool tool, const QString &name) const
{
    // Trims like save does, so " a " finds the entry that saving under " a " would replace.
    const QString trimmed = name.trimmed();
    for (const SavedInput &input : m_lists.value(tool)) {
        if (input.name == trimmed)
            return true;
    }
    return false;
}

// Joins tool name, time and a random base-36 number with dashes. At 1700000000000 ms the middle
// part is 1700000000000000, and the random part separates ids made in the same millisecond.
// recoverUnindexed takes the tool and date back out of the id, so the format must change in both
// places.
QString SavedInputs::newId(Tool tool)
{
    const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
    return tools::name(tool) + u'-' + QString::number(micros) + u'-' +
           QString::number(QRandomGenerator::global()->generate(), 36);
}

QFuture<void> SavedInputs::save(Tool tool, const QString &name, const FieldMap &fields)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QtFuture::makeExceptionalFuture(
            std::make_exception_ptr(ToolException(QStringLiteral("Enter a name."))));
    const qint64 length = totalLength(fields);
    // A total of exactly maxLength is still accepted.
    if (length > m_content->maxLength())
        return QtFuture::makeExceptionalFuture(
            std::make_exception_ptr(ToolException(m_content->tooLargeMessage())));

    SavedInput input;
    input.id = newId(tool);
    input.name = trimmed;
    input.savedAt = QDateTime::currentDateTimeUtc();
    input.preview = SavedInput::previewOf(fields);
    input.length = length;

    // The list is not touched until the write succeeds, so a failed save leaves the entries of the
    // same name in place. Because onFailed stands before then, it rewords only errors of the
    // content store, and its throw skips the continuation.
    return m_content->write(input.id, fields)
        .onFailed([] {
            throw ToolException(QStringLiteral("Couldn't save: ") + errorMessage(std::current_exception()));
        })
        .then(this, [this, tool, input] {
            // Running with this as context puts the step on the object's own thread, where m_lists
            // may be changed, and drops it if the object is destroyed first.
            QList<SavedInput> &list = m_lists[tool];
            QStringList replaced;
            // Going backwards lets takeAt remove items without shifting those still to be checked.
            for (qsizetype i = list.size() - 1; i >= 0; --i) {
                if (list.at(i).name == input.name)
                    replaced.prepend(list.takeAt(i).id);
            }
            // Inserting at the front keeps the list newest first.
            list.prepend(input);
            applyChange(tool);
            // The old texts go last, after the new text is stored and the index write has been
            // started.
            for (const QString &id : replaced)
                deleteContent(id);
        });
}

QFuture<FieldMap> SavedInputs::read(const SavedInput &input)
{
    // Copied because the continuations may run after the caller's entry is gone.
    const QString name = input.name;
    // The handler only throws, but must name its return type to match the future it is attached
    // to.
    return m_content->read(input.id)
        .onFailed([name]() -> std::optional<FieldMap> {
            throw ToolException(QStringLiteral("Couldn't read “%1”: ").arg(name) +
                                errorMessage(std::current_exception()));
        })
        .then([name](std::optional<FieldMap> fields) {
            if (!fields)
                throw ToolException(QStringLiteral("The saved text of “%1” is missing.").arg(name));
            return *fields;
        });
}

// The name is compared as given, without trimming; an unknown tool or name changes nothing and
// emits nothing.
void SavedInputs::remove(Tool tool, const QString &name)
{
    const auto it = m_lists.find(tool);
    if (it == m_lists.end())
        return;
    QStringList removed;
    for (qsizetype i = it->size() - 1; i >= 0; --i) {
        if (it->at(i).name == name)
            removed.prepend(it->takeAt(i).id);
    }
    if (removed.isEmpty())
        return;
    applyChange(tool);
    for (const QString &id : removed)
        deleteContent(id);
}

// Call it after m_lists is updated: slots of changed() read the new list, and storeIndex encodes
// it.
void SavedInputs::applyChange(Tool tool)
{
    emit changed();
    if (m_prefs)
        storeIndex(tool);
}

void SavedInputs::storeIndex(Tool tool)
{
    const QList<SavedInput> list = m_lists.value(tool);
    // An emptied list removes its key instead of storing "[]"; readStored treats a missing key as
    // no entries.
    QFuture<void> write = list.isEmpty() ? m_prefs->remove(indexKey(tool))
                                         : m_prefs->setString(indexKey(tool), encodeList(list));
    logFailure(write, QStringLiteral("Could not save the index for %1: ").arg(tools::name(tool)));
}

// A failure is only logged, since the entry has already left the list.
void SavedInputs::deleteContent(const QString &id)
{
    logFailure(m_content->remove(id), QStringLiteral("Could not delete saved content %1: ").arg(id));
}

} // namespace dexaro
