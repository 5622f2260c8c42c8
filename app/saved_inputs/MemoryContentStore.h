#pragma once

#include "app/saved_inputs/SavedContentStore.h"

#include <QMap>

namespace dexaro {

// Keeps saved texts in memory: the fallback when files cannot be used.
class MemoryContentStore : public SavedContentStore
{
public:
    QFuture<void> write(const QString &id, const FieldMap &fields) override;
    QFuture<std::optional<FieldMap>> read(const QString &id) override;
    QFuture<void> remove(const QString &id) override;

    qint64 maxLength() const override { return 1073741824; }
    QString tooLargeMessage() const override { return QStringLiteral("This input is too large to save."); }

private:
    QMap<QString, FieldMap> m_contents;
};

} // namespace dexaro
