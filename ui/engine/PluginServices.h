#pragma once

#include <QString>
#include <QStringList>

namespace dexaro {

// The platform services a host registered, by registration name, in the
// order they were registered. On Qt every service is built in; the record
// tells which ones the host asked for.
const QStringList &registeredPlatformServices();
void recordPlatformService(const QString &name);

} // namespace dexaro
