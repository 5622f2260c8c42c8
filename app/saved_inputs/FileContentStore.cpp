/*
 * Saves the field map of each input as a JSON file named after its id and reads it back. write and
 * read check the id through pathFor on the calling thread, then run writeFile or readFile on the
 * global thread pool; remove does its work on the calling thread. Errors from these three, bad ids
 * included, arrive in the returned future. writeFile encodes the map, fills a temporary file
 * beside the target, syncs it on Unix and renames it, in that order.
 */
#include "app/saved_inputs/FileContentStore.h"

#include "app/prefs/WorkerTask.h"
#include "core/errors/ToolException.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace dexaro {

FileContentStore::FileContentStore(QString folder)
    : m_folder(std::move(folder))
{}

FileContentStore *FileContentStore::open()
{
    // The caller owns the returned object.
    return new FileContentStore(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                QStringLiteral("/saved_inputs"));
}

QString FileContentStore::pathFor(const QString &id) const
{
    // The id must be a single path component: a1 gives a1.json in the folder, while a/b or ..
    // throws.
    if (id.isEmpty() || id == QStringLiteral(".") || id == QStringLiteral("..") || id.contains(u'/') ||
        id.contains(u'\\') || id.contains(QChar(0)))
        throw ToolException(QStringLiteral("The id “%1” is not a valid file name.").arg(id));
    return m_folder + u'/' + id + QStringLiteral(".json");
}

QString FileContentStore::tooLargeMessage() const
{
    // The size repeats maxLength() in the header; change both together.
    return QStringLiteral(
        "This input is over 256 MB, too large to save. Use the Save button to write it to a file.");
}

QByteArray FileContentStore::encodeFields(const FieldMap &fields)
{
    // Written directly rather than through QJsonObject, which copies and
    // converts every text first: several times faster on inputs of many megabytes.
    qsizetype estimate = 2;
    // Room for four quotes, a colon and a comma per field, plus the two braces: key a with text xy
    // reserves 2 + 1 + 2 + 6 = 11 bytes for the 10 of {"a":"xy"}. Escapes and non-ASCII text may
    // need more; the array then grows.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        estimate += it.key().size() + it.value().size() + 6;
    QByteArray out;
    out.reserve(estimate);
    out += '{';
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it != fields.cbegin())
            out += ',';
        appendJsonString(out, it.key());
        out += ':';
        appendJsonString(out, it.value());
    }
    out += '}';
    return out;
}

// Copies stretches of plain text whole and breaks only at characters that need an escape. For a"b
// the loop flushes a, writes \" and sets runStart to 2, and the last flush adds b. Breaks fall
// only on ASCII characters, so a surrogate pair is not split before toUtf8().
void FileContentStore::appendJsonString(QByteArray &out, QStringView text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    qsizetype runStart = 0;
    const auto flush = [&](qsizetype end) {
        if (end > runStart)
            out += text.mid(runStart, end - runStart).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'"' && c != u'\\' && c >= 0x20)
            continue;
        flush(i);
        runStart = i + 1;
        switch (c) {
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        default:
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    flush(text.size());
    out += '"';
}

void FileContentStore::writeFile(const QString &folder, const QString &path, const FieldMap &fields)
{
    if (!QDir().mkpath(folder))
        throw ToolException(QStringLiteral("Cannot create the folder %1.").arg(folder));
    const QByteArray bytes = encodeFields(fields);

    const QString temporary = path + QStringLiteral(".tmp");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ToolException(QStringLiteral("Cannot write %1: %2").arg(temporary, file.errorString()));
    // A short write, as on a full disk, counts as failure; flush() empties Qt's buffer so that
    // fsync() covers all the bytes.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
#ifdef Q_OS_UNIX
    const bool synced = written && ::fsync(file.handle()) == 0;
#else
    const bool synced = written;
#endif
    // Taken before close(), which clears the error text.
    const QString writeError = file.errorString();
    file.close();
    if (!synced) {
        QFile::remove(temporary);
        throw ToolException(QStringLiteral("Cannot write %1: %2").arg(temporary, writeError));
    }
    std::error_code error;
    // Replaces an existing target, which QFile::rename refuses to do.
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(path).toStdString(),
                            error);
    if (error) {
        QFile::remove(temporary);
        throw ToolException(
            QStringLiteral("Cannot replace %1: %2").arg(path, QString::fromStdString(error.message())));
    }
}

std::optional<FieldMap> FileContentStore::readFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw ToolException(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw ToolException(QStringLiteral("The file is not valid JSON (%1).").arg(parseError.errorString()));
    // Valid JSON that is not an object counts as no content, like a missing file, whereas broken
    // JSON throws above.
    if (!document.isObject())
        return std::nullopt;
    FieldMap fields;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Members that are not strings are dropped without an error.
        if (it->isString())
            fields.insert(it.key(), it->toString());
    }
    return fields;
}

QStringList FileContentStore::storedIds()
{
    QStringList ids;
    // QDir::Hidden brings in ids that begin with a dot, which Unix hides.
    const QStringList files =
        QDir(m_folder).entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden, QDir::Name);
    // Undoes pathFor: a1.json loses its five-character suffix and gives a1.
    for (const QString &file : files)
        ids.append(file.chopped(5));
    return ids;
}

void FileContentStore::removeLeftovers()
{
    QDir folder(m_folder);
    const QStringList files = folder.entryList({QStringLiteral("*.json.tmp")}, QDir::Files | QDir::Hidden);
    for (const QString &file : files) {
        // A file that cannot be deleted is logged and the rest are still tried.
        QFile leftover(folder.filePath(file));
        if (!leftover.remove())
            qWarning().noquote() << QStringLiteral("Could not delete the leftover %1: %2")
                                        .arg(leftover.fileName(), leftover.errorString());
    }
}

QFuture<void> FileContentStore::write(const QString &id, const FieldMap &fields)
{
    try {
        const QString path = pathFor(id);
        // Captures copies and not this, so the task does not depend on the store staying alive.
        return runOnWorker([folder = m_folder, path, fields] { writeFile(folder, path, fields); });
    } catch (...) {
        return QtFuture::makeExceptionalFuture(std::current_exception());
    }
}

QFuture<std::optional<FieldMap>> FileContentStore::read(const QString &id)
{
    try {
        const QString path = pathFor(id);
        return runOnWorker([path] { return readFile(path); });
    } catch (...) {
        return QtFuture::makeExceptionalFuture<std::optional<FieldMap>>(std::current_exception());
    }
}

QFuture<void> FileContentStore::remove(const QString &id)
{
    try {
        const QString path = pathFor(id);
        QFile file(path);
        // A file already gone counts as deleted.
        if (file.exists() && !file.remove())
            throw ToolException(QStringLiteral("Cannot delete %1: %2").arg(path, file.errorString()));
        return QtFuture::makeReadyFuture();
    } catch (...) {
        return QtFuture::makeExceptionalFuture(std::current_exception());
    }
}

} // namespace dexaro
