#pragma once

#include <QString>

namespace dexaro {

// "Ctrl+" and the key, as shortcuts are shown in tooltips on every platform.
inline QString shortcutLabel(const QString &key)
{
    return QStringLiteral("Ctrl+") + key;
}

} // namespace dexaro
