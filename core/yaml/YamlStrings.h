#pragma once

#include <QString>
#include <QStringView>

namespace dexaro::yamlstrings {

// True when `text` can be written as a plain scalar and read back as the
// same string: not empty, no indicator or comment that would change its
// meaning, and nothing that a YAML 1.2 reader (or an older 1.1 one) would
// take for a null, boolean, number or date.
bool canBePlain(QStringView text);

// True when `text` can be written as a literal block scalar (|) and read
// back unchanged: it has a line break, some text before its final line
// breaks, and no character a block scalar cannot hold.
bool canBeLiteral(QStringView text);

// A double-quoted scalar with escapes for everything YAML does not print.
QString doubleQuoted(QStringView text);

} // namespace dexaro::yamlstrings
