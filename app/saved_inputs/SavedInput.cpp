/*
 * Converts index entries to and from JSON and derives their one-line preview. Reading is lenient:
 * only a missing id or name rejects an entry, while a bad date, preview or length falls back to a
 * neutral value.
 */
#include "app/saved_inputs/SavedInput.h"

#include <QRegularExpression>

#include <cmath>

namespace dexaro {
namespace {

bool isBlank(const QString &text)
{
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    }
    return true;
}

} // namespace

QString SavedInput::previewOf(const FieldMap &fields)
{
    // QMap iterates in key order, so "input" is tried before "pattern" whatever the order of
    // insertion.
    for (const QString &text : fields) {
        if (isBlank(text))
            continue;
        static const QRegularExpression whitespaceRun(QStringLiteral("\\s+"));
        // Cutting the text first bounds the work on very long inputs.
        QString line = text.left(previewScanLength).trimmed();
        line.replace(whitespaceRun, QStringLiteral(" "));
        if (line.size() <= previewLength)
            return line;
        // The ellipsis comes on top of the limit, so a cut preview has 81 characters.
        return line.left(previewLength) + QStringLiteral("…");
    }
    return QString();
}

QDateTime SavedInput::parseDate(const QString &text)
{
    QString iso = text.trimmed();
    // Accepts "2024-05-01 10:30:00" by turning the space at index 10 into the ISO separator.
    if (iso.size() > 10 && iso.at(10) == u' ')
        iso[10] = u'T';
    QDateTime date = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // Text without an offset is read as local time, so the conversion changes its clock value.
    return date.isValid() ? date.toUTC() : QDateTime();
}

std::optional<SavedInput> SavedInput::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    if (!id.isString() || !name.isString())
        return std::nullopt;

    SavedInput input;
    input.id = id.toString();
    input.name = name.toString();
    const QJsonValue savedAt = object.value(QStringLiteral("savedAt"));
    input.savedAt = savedAt.isString() ? parseDate(savedAt.toString()) : QDateTime();
    // The epoch keeps the entry usable and makes it count as the oldest.
    if (!input.savedAt.isValid())
        input.savedAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    const QJsonValue preview = object.value(QStringLiteral("preview"));
    input.preview = preview.isString() ? preview.toString() : QString();
    const QJsonValue length = object.value(QStringLiteral("length"));
    const double number = length.toDouble(-1);
    // Below 9e15 a double still holds every whole number exactly; 12.5, -3 or a string gives 0.
    input.length = length.isDouble() && number >= 0 && std::floor(number) == number && number < 9e15
                       ? static_cast<qint64>(number)
                       : 0;
    return input;
}

QJsonObject SavedInput::toJson() const
{
    // QJsonObject orders keys itself; readers never depend on the order.
    QJsonObject object;
    object.insert(QStringLiteral("id"), id);
    object.insert(QStringLiteral("name"), name);
    object.insert(QStringLiteral("savedAt"), savedAt.toUTC().toString(Qt::ISODateWithMs));
    object.insert(QStringLiteral("preview"), preview);
    object.insert(QStringLiteral("length"), double(length));
    return object;
}

} // namespace dexaro
