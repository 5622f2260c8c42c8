/*
 * Creates the one-thread pool on the first call and shares it afterwards.
 */
#include "ui/kit/editor/ScanPool.h"

namespace dexaro {

QThreadPool &scanPool()
{
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(1);
        return created;
    }();
    return *pool;
}

} // namespace dexaro
