#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace dexaro {

enum class DiffKind { added, removed, changed };

enum class ArrayMatch { byIndex, ignoreOrder, byKey };

// "added", "removed", "changed"
QString diffKindName(DiffKind kind);
// "+", "−" (minus sign), "~"
QString diffKindSymbol(DiffKind kind);
// "By position", "Ignore order", "Match by key"
QString arrayMatchLabel(ArrayMatch match);

struct JsonDifference
{
    DiffKind kind;
    QString path;
    std::optional<QString> before; // compact JSON of the left value; none for added
    std::optional<QString> after;  // compact JSON of the right value; none for removed

    // Symbol, path, two spaces, then before and after joined with " → ".
    QString plain() const;
    bool operator==(const JsonDifference &) const = default;
};

// The plain lines of all differences joined with line feeds.
QString plainText(const QList<JsonDifference> &differences);

} // namespace dexaro
