/*
 * Holds the field maps in a QMap and answers through futures that are already finished when
 * returned, so a caller that waits on one does not block.
 */
#include "app/saved_inputs/MemoryContentStore.h"

namespace dexaro {

QFuture<void> MemoryContentStore::write(const QString &id, const FieldMap &fields)
{
    m_contents.insert(id, fields);
    return QtFuture::makeReadyFuture();
}

QFuture<std::optional<FieldMap>> MemoryContentStore::read(const QString &id)
{
    // An unknown id gives an empty optional, not a failed future.
    const auto it = m_contents.constFind(id);
    return QtFuture::makeReadyFuture(it == m_contents.constEnd() ? std::nullopt
                                                                 : std::optional<FieldMap>(*it));
}

QFuture<void> MemoryContentStore::remove(const QString &id)
{
    m_contents.remove(id);
    return QtFuture::makeReadyFuture();
}

} // namespace dexaro
