/*
 * Keeps one process-wide list of service names, created on first use, in which a repeated name is
 * recorded once.
 */
#include "ui/engine/PluginServices.h"

namespace dexaro {
namespace {

QStringList &services()
{
    static QStringList list;
    return list;
}

} // namespace

const QStringList &registeredPlatformServices()
{
    return services();
}

void recordPlatformService(const QString &name)
{
    if (!services().contains(name))
        services().append(name);
}

} // namespace dexaro
