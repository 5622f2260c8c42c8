#pragma once

#include "app/saved_inputs/SavedInput.h"

#include <QFuture>
#include <QString>
#include <QStringList>

#include <optional>

namespace dexaro {

// Where the texts of saved inputs are kept, one field map per id.
class SavedContentStore
{
public:
    virtual ~SavedContentStore() = default;

    // Stores the map under the id, replacing an earlier one.
    virtual QFuture<void> write(const QString &id, const FieldMap &fields) = 0;
    // The stored map, or nothing when there is none.
    virtual QFuture<std::optional<FieldMap>> read(const QString &id) = 0;
    // Removes it; no error when it is absent.
    virtual QFuture<void> remove(const QString &id) = 0;

    // The largest total text length that may be stored, and the message for more.
    virtual qint64 maxLength() const = 0;
    virtual QString tooLargeMessage() const = 0;

    // Start-up housekeeping, blocking (run on a worker). The ids of every
    // stored map, so maps an index lost can be found again; and the removal of
    // what writes cut short left behind.
    virtual QStringList storedIds() { return {}; }
    virtual void removeLeftovers() {}
};

} // namespace dexaro
