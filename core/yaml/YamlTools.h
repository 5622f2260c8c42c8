#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace dexaro {

// A converted text and what the conversion could not carry over exactly
// (tags outside the core schema, .inf and .nan, keys that are not strings).
struct YamlConversion
{
    QString text;
    QStringList warnings;
};

struct YamlWriteOptions
{
    int indent = 2; // spaces per level, 2 to 8
    // A top-level JSON array becomes one YAML document per item.
    bool arrayAsDocuments = false;
};

// Conversions between YAML 1.2 and JSON. Both throw ToolException with a
// message that names the line and column of the fault.
class YamlTools
{
public:
    YamlTools() = delete;

    // Aliases may add at most this many characters to the JSON text.
    static constexpr qsizetype aliasExpansionLimit = 16000000;
    // Collections nested deeper than this are refused.
    static constexpr int maxDepth = 500;

    // One document becomes one JSON value; a stream of several becomes an
    // array of them. Without `indent` the JSON is written on one line.
    static YamlConversion toJson(const QString &yaml, const std::optional<QString> &indent);

    // Member order is kept; strings that would read back as another type
    // are quoted, and multi-line strings become literal block scalars.
    static QString fromJson(const QString &json, const YamlWriteOptions &options = {});
};

} // namespace dexaro
