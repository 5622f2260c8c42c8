#pragma once

#include "app/pages/ToolPage.h"
#include "app/saved_inputs/SavedInput.h"

#include <QMap>
#include <QObject>

namespace dexaro {

// The text fields of the page that currently shows one tool, so the
// saved-input dialogs can take a snapshot of them and restore one. The shell
// keeps one per tool; a page only borrows it between claim and release.
class ToolFields : public QObject
{
    Q_OBJECT
public:
    explicit ToolFields(QObject *parent = nullptr);

    bool isEmpty() const { return m_fields.isEmpty(); }
    QStringList keys() const { return m_fields.keys(); }
    // Compared by address only: the owner may already be going away.
    const QObject *owner() const { return m_owner; }

    // Field key to the current text of each field.
    FieldMap snapshot() const;
    // Sets the fields named in `texts`; other entries are ignored and fields
    // not named keep their text.
    void restore(const FieldMap &texts);

    // The page `owner` lends its fields; listeners hear of it after the
    // current event, unless the shell has disposed of this object by then.
    void claim(QObject *owner, const QMap<QString, SavableField> &fields);
    // Only the current owner can give the fields back.
    void release(const QObject *owner);
    // Drops pending notifications; called by the shell when it goes away.
    void dispose();
    bool isDisposed() const { return m_disposed; }

    // Marks `container` so everything inside finds these fields.
    static void setScope(QWidget *container, ToolFields *fields);
    static ToolFields *maybeOf(const QWidget *widget);

    // Claims `fields` for `page` when the page offers savable inputs, and
    // gives them back when the page goes away.
    static void link(QWidget *page, ToolFields *fields);

signals:
    void changed();

private:
    void notifyLater();

    const QObject *m_owner = nullptr;
    QMap<QString, SavableField> m_fields;
    bool m_disposed = false;
};

} // namespace dexaro
