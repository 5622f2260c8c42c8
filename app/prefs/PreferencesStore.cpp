/*
 * Keeps typed preferences in memory and mirrors them to one JSON file. The typed getters go
 * through value(), which opens the file on first use and then reads m_values. The setters, remove
 * and clear hand a small edit to change(), which applies it under m_mutex, copies the object,
 * numbers the copy and queues writeFile on a one-thread pool. m_mutex guards the values, the
 * damage record and the generation number; it is not recursive, so a method must release it before
 * calling another that locks.
 */
#include "app/prefs/PreferencesStore.h"

#include "app/prefs/WorkerTask.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

namespace dexaro {
namespace {

QString typeError(const QString &key, const char *expected)
{
    return QStringLiteral("The value of %1 is not %2.").arg(key, QLatin1String(expected));
}

// The JSON object held by the file at `path`; an empty object when there is
// no file. Anything else sets `problem` to why the file cannot be used.
QJsonObject readObject(const QString &path, QString &problem)
{
    const QFileInfo info(path);
    // exists() follows links, so it is false for a dangling one; the isSymLink() test sends that
    // case on to fail at open() below and be reported, not taken for a missing file.
    if (!info.exists() && !info.isSymLink())
        return {};
    if (info.isDir()) {
        problem = QStringLiteral("%1 is a folder").arg(path);
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        problem = QStringLiteral("%1 is not valid JSON: %2").arg(path, parseError.errorString());
    else if (!document.isObject())
        problem = QStringLiteral("%1 does not hold a JSON object").arg(path);
    return document.object();
}

} // namespace

PreferencesStore::PreferencesStore(QString filePath)
    : m_filePath(std::move(filePath))
{
    m_writer.setMaxThreadCount(1);
}

PreferencesStore::~PreferencesStore()
{
    // Queued tasks use this object's members, so they must finish first.
    waitForWrites();
}

QString PreferencesStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/preferences.json");
}

void PreferencesStore::open()
{
    QMutexLocker lock(&m_mutex);
    if (!m_opened) {
        // Set before reading, so a failure is not retried: later calls skip to the check below and
        // throw the same m_openError.
        m_opened = true;
        QString problem;
        m_values = readObject(m_filePath, problem);
        if (!problem.isEmpty())
            moveAside(problem);
    }
    if (!m_openError.isEmpty())
        throw PreferencesError(m_openError);
}

// Runs with m_mutex held by open(). If the rename fails, m_openError makes each later getter and
// change fail too, so the unusable file is not overwritten.
void PreferencesStore::moveAside(const QString &problem)
{
    // The copy is kept for the user to recover by hand; a fresh file replaces it.
    const QString stem = m_filePath + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString target = stem;
    // The time stamp counts whole seconds, so names can clash: the tries are stem, stem-2, stem-3
    // and so on.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = stem + u'-' + QString::number(n);
    if (QDir().rename(m_filePath, target)) {
        m_damage = Damage{problem, target};
        qWarning().noquote() << QStringLiteral("Preferences damaged (%1); moved to %2").arg(problem, target);
    } else {
        m_damage = Damage{problem, QString()};
        m_openError = QStringLiteral("%1 (it could not be moved aside)").arg(problem);
    }
}

std::optional<PreferencesStore::Damage> PreferencesStore::damage()
{
    // Does not open the file itself, so the result is empty until something has called open().
    QMutexLocker lock(&m_mutex);
    return m_damage;
}

QJsonValue PreferencesStore::value(const QString &key)
{
    open();
    QMutexLocker lock(&m_mutex);
    // An absent key gives Undefined, which the getters turn into nullopt; a stored JSON null is
    // not Undefined and ends in their type error.
    return m_values.value(key);
}

std::optional<QString> PreferencesStore::getString(const QString &key)
{
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isString())
        throw PreferencesError(typeError(key, "a string"));
    return v.toString();
}

std::optional<double> PreferencesStore::getDouble(const QString &key)
{
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isDouble())
        throw PreferencesError(typeError(key, "a number"));
    return v.toDouble();
}

std::optional<bool> PreferencesStore::getBool(const QString &key)
{
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isBool())
        throw PreferencesError(typeError(key, "a boolean"));
    return v.toBool();
}

std::optional<QStringList> PreferencesStore::getStringList(const QString &key)
{
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isArray())
        throw PreferencesError(typeError(key, "a list of strings"));
    QStringList list;
    for (const QJsonValue &item : v.toArray()) {
        // One item of another type rejects the whole list: ["a", 1] throws rather than giving
        // ["a"].
        if (!item.isString())
            throw PreferencesError(typeError(key, "a list of strings"));
        list.append(item.toString());
    }
    return list;
}

QVariantMap PreferencesStore::getAll(const QStringList &allowList)
{
    open();
    QVariantMap result;
    for (const QString &key : allowList) {
        QJsonValue v;
        {
            // Locked per key and released before getStringList, which takes the mutex itself.
            QMutexLocker lock(&m_mutex);
            v = m_values.value(key);
        }
        // Values of no supported type are left out, like absent keys.
        if (v.isString() || v.isBool() || v.isDouble()) {
            result.insert(key, v.toVariant());
        } else if (v.isArray()) {
            try {
                result.insert(key, *getStringList(key));
            } catch (const PreferencesError &) {
            }
        }
    }
    return result;
}

QFuture<void> PreferencesStore::setString(const QString &key, const QString &value)
{
    return change([&](QJsonObject &values) {
        values.insert(key, value);
        return true;
    });
}

QFuture<void> PreferencesStore::setDouble(const QString &key, double value)
{
    return change([&](QJsonObject &values) {
        // JSON has no NaN or infinity. The test comes before the insert, so a rejected value
        // leaves memory unchanged and queues no write.
        if (!std::isfinite(value))
            throw PreferencesError(QStringLiteral("%1 must be a finite number.").arg(key));
        values.insert(key, value);
        return true;
    });
}

QFuture<void> PreferencesStore::setBool(const QString &key, bool value)
{
    return change([&](QJsonObject &values) {
        values.insert(key, value);
        return true;
    });
}

QFuture<void> PreferencesStore::setStringList(const QString &key, const QStringList &value)
{
    return change([&](QJsonObject &values) {
        values.insert(key, QJsonArray::fromStringList(value));
        return true;
    });
}

QFuture<void> PreferencesStore::remove(const QString &key)
{
    return change([&](QJsonObject &values) {
        if (!values.contains(key))
            return false;
        values.remove(key);
        return true;
    });
}

QFuture<void> PreferencesStore::clear(const QStringList &allowList)
{
    return change([&](QJsonObject &values) {
        bool removed = false;
        for (const QString &key : allowList) {
            // Asked before the removal, when the key can still be found; one hit keeps removed
            // true, and false means no write is queued.
            removed = removed || values.contains(key);
            values.remove(key);
        }
        return removed;
    });
}

// Runs the edit on the calling thread before returning, which is why the setters' lambdas may
// capture by reference. An edit returns false when it changed nothing, and no write is then
// queued. Exceptions from open() or the edit come back in the future, not straight to the caller.
QFuture<void> PreferencesStore::change(const std::function<bool(QJsonObject &)> &edit)
{
    QJsonObject snapshot;
    quint64 generation = 0;
    try {
        open();
        QMutexLocker lock(&m_mutex);
        if (!edit(m_values))
            return QtFuture::makeReadyFuture();
        snapshot = m_values;
        generation = ++m_generation;
    } catch (...) {
        return QtFuture::makeExceptionalFuture(std::current_exception());
    }
    // Queued outside the lock, so two threads may queue in reverse order; the generation test in
    // writeFile then drops the older snapshot.
    return runOnWorker(&m_writer, [this, snapshot, generation] { writeFile(snapshot, generation); });
}

void PreferencesStore::writeFile(const QJsonObject &snapshot, quint64 generation)
{
    {
        // A newer snapshot is queued behind this one and carries this change too.
        QMutexLocker lock(&m_mutex);
        // With changes 1, 2 and 3 made before the first task runs, m_generation is 3: tasks 1 and
        // 2 return here and only 3 writes.
        if (generation != m_generation)
            return;
    }
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath()))
        throw PreferencesError(QStringLiteral("Cannot create the folder %1.").arg(info.absolutePath()));
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw PreferencesError(QStringLiteral("Cannot write %1: %2").arg(m_filePath, file.errorString()));
    file.write(QJsonDocument(snapshot).toJson(QJsonDocument::Indented));
    // commit() also fails when the write above did, and the old file is then left as it was.
    if (!file.commit())
        throw PreferencesError(QStringLiteral("Cannot write %1: %2").arg(m_filePath, file.errorString()));
}

void PreferencesStore::waitForWrites()
{
    m_writer.waitForDone();
}

} // namespace dexaro
