#pragma once

#include <QString>

#include <optional>

typedef struct _xmlDoc xmlDoc;

namespace dexaro {

// Writes a parsed document back as text. With an indent, each element of
// element-only content goes on its own line; without one, the whitespace
// between such elements is dropped. Content that holds text (mixed content,
// CDATA, entity references) and everything inside xml:space="preserve" is
// written exactly as it was read.
QString writeXml(xmlDoc *document, const QString &declaration, const std::optional<QString> &indent,
                 bool keepComments);

// The XML declaration exactly as the source wrote it (its encoding name
// included), or nothing.
QString xmlDeclaration(const QString &source);

} // namespace dexaro
