#pragma once

#include <QString>
#include <QStringView>

namespace dexaro {

// The emoji of a GitHub shortcode name (without the colons), or an empty
// string when the name is not a shortcode.
QString emojiForShortcode(QStringView name);
int emojiShortcodeCount();

} // namespace dexaro
