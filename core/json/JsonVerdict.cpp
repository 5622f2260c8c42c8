/*
 * Parses the text first, so a failure leaves by exception before any wording is chosen, then
 * describes the root by its own child count.
 */
#include "core/json/JsonVerdict.h"

#include "core/json/JsonTools.h"

#include <QLocale>

namespace dexaro {

QString jsonVerdict(const QString &text, JsonDialect dialect)
{
    const JsonValuePtr document = JsonTools::parse(text, dialect);
    // A fixed locale keeps the comma grouping of 1,234 whatever the system locale is.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    if (const JsonArray *array = document->asArray())
        return QStringLiteral("Valid JSON · array of %1 items")
            .arg(english.toString(qlonglong(array->size())));
    if (const JsonObject *object = document->asObject())
        return QStringLiteral("Valid JSON · object with %1 keys")
            .arg(english.toString(qlonglong(object->size())));
    return QStringLiteral("Valid JSON");
}

} // namespace dexaro
