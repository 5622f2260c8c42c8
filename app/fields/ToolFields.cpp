/*
 * Lets widgets inside a container reach the text fields of the page that last claimed them. Fields
 * enter through link and claim, are read and written by snapshot and restore, and leave through
 * release. The lookup climbs from a widget through its parents until one carries the scope
 * property.
 */
#include "app/fields/ToolFields.h"

#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace dexaro {
namespace {

const char *const scopeProperty = "dexaroToolFields";

} // namespace

ToolFields::ToolFields(QObject *parent)
    : QObject(parent)
{}

FieldMap ToolFields::snapshot() const
{
    FieldMap texts;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        texts.insert(it.key(), it->text());
    return texts;
}

void ToolFields::restore(const FieldMap &texts)
{
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const auto field = m_fields.constFind(it.key());
        if (field != m_fields.cend())
            field->setText(it.value());
    }
}

void ToolFields::claim(QObject *owner, const QMap<QString, SavableField> &fields)
{
    m_owner = owner;
    m_fields = fields;
    notifyLater();
}

void ToolFields::release(const QObject *owner)
{
    // Once another page has claimed, the earlier page's late release no longer matches m_owner and
    // leaves the new fields alone.
    if (!owner || owner != m_owner)
        return;
    m_owner = nullptr;
    m_fields.clear();
    notifyLater();
}

void ToolFields::dispose()
{
    m_disposed = true;
}

void ToolFields::notifyLater()
{
    // With this object as the timer's context, a notification still queued when it is destroyed is
    // dropped.
    QTimer::singleShot(0, this, [this] {
        if (!m_disposed)
            emit changed();
    });
}

void ToolFields::setScope(QWidget *container, ToolFields *fields)
{
    container->setProperty(scopeProperty, QVariant::fromValue<QObject *>(fields));
}

ToolFields *ToolFields::maybeOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant scope = w->property(scopeProperty);
        // The nearest scope wins: a property holding a null pointer is still valid, so it ends the
        // search instead of falling through to an outer container.
        if (scope.isValid())
            return qobject_cast<ToolFields *>(scope.value<QObject *>());
    }
    return nullptr;
}

void ToolFields::link(QWidget *page, ToolFields *fields)
{
    auto *savable = dynamic_cast<SavableInputs *>(page);
    if (!savable || !fields)
        return;
    fields->claim(page, savable->savableFields());
    QObject::connect(page, &QObject::destroyed, fields, [fields, page] { fields->release(page); });
}

} // namespace dexaro
