#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>

namespace dexaro {

// Field key ("input", "pattern", ...) to text.
using FieldMap = QMap<QString, QString>;

// One saved input of a tool: its index entry. The texts live in the content store.
struct SavedInput
{
    QString id;
    QString name;
    QDateTime savedAt;
    QString preview;
    qint64 length = 0;

    static constexpr int previewLength = 80;
    static constexpr int previewScanLength = 2000;

    // A one-line excerpt of the first field that holds more than whitespace.
    static QString previewOf(const FieldMap &fields);
    // Nothing unless `value` is an object with string "id" and "name".
    static std::optional<SavedInput> fromJson(const QJsonValue &value);
    QJsonObject toJson() const;
    // Reads ISO 8601 text; an invalid QDateTime when it is not a date.
    static QDateTime parseDate(const QString &text);

    bool operator==(const SavedInput &other) const = default;
};

} // namespace dexaro
