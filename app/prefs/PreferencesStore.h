#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <stdexcept>

namespace dexaro {

// The preferences file cannot be read, or a value has another type than asked for.
class PreferencesError : public std::runtime_error
{
public:
    explicit PreferencesError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

// A typed key-value store kept in one JSON file: strings, booleans, doubles
// and string lists. Reads come from memory; every change is applied to memory
// at once and the whole file is then replaced atomically on a worker thread,
// one write at a time, in order. A damaged file (not a JSON object, or not a
// file at all) is moved aside once at opening, never deleted, and the store
// starts empty on a fresh file. Safe to use from any thread.
class PreferencesStore
{
public:
    explicit PreferencesStore(QString filePath);
    ~PreferencesStore();

    PreferencesStore(const PreferencesStore &) = delete;
    PreferencesStore &operator=(const PreferencesStore &) = delete;

    // preferences.json in the application-support directory.
    static QString defaultFilePath();
    const QString &filePath() const { return m_filePath; }

    // Reads the file once; later calls repeat the outcome. A missing file is an
    // empty store; a damaged one is renamed to
    // preferences.json.damaged-<UTC time> and the store starts empty. Throws
    // PreferencesError only when a damaged file cannot be moved aside.
    void open();

    // What opening found wrong with the file, if anything.
    struct Damage
    {
        QString problem;
        // Where the damaged file now is; empty when it could not be moved.
        QString keptAs;
    };
    std::optional<Damage> damage();

    // Nothing when the key is absent; PreferencesError when it holds another type.
    std::optional<QString> getString(const QString &key);
    std::optional<double> getDouble(const QString &key);
    std::optional<bool> getBool(const QString &key);
    std::optional<QStringList> getStringList(const QString &key);
    // The keys among `allowList` that hold a value of a supported type, as
    // QString, double, bool or QStringList.
    QVariantMap getAll(const QStringList &allowList);

    // Each completes when the file holds the change; failures are PreferencesError.
    QFuture<void> setString(const QString &key, const QString &value);
    QFuture<void> setDouble(const QString &key, double value);
    QFuture<void> setBool(const QString &key, bool value);
    QFuture<void> setStringList(const QString &key, const QStringList &value);
    QFuture<void> remove(const QString &key);
    // Removes exactly the keys of `allowList`.
    QFuture<void> clear(const QStringList &allowList);

    // Blocks until every write started so far has finished.
    void waitForWrites();

private:
    QJsonValue value(const QString &key);
    QFuture<void> change(const std::function<bool(QJsonObject &)> &edit);
    void writeFile(const QJsonObject &snapshot, quint64 generation);

    const QString m_filePath;
    QMutex m_mutex;
    void moveAside(const QString &problem);

    bool m_opened = false;
    QString m_openError;
    std::optional<Damage> m_damage;
    QJsonObject m_values;
    quint64 m_generation = 0;
    QThreadPool m_writer;
};

} // namespace dexaro
