#pragma once

#include "core/json/JsonDifference.h"
#include "core/json/JsonParseException.h"
#include "core/json/JsonValue.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace dexaro {

// Static operations on JSON text and on parsed documents.
class JsonTools
{
public:
    JsonTools() = delete;

    // Parses one complete document. Member order, duplicate keys and the
    // source text of numbers are kept. Throws JsonParseException.
    static JsonValuePtr parse(const QString &text);

    // Writes a tree: compact without `indent`; with it, one member or item per
    // line, each level indented by one more `indent`, and ": " after keys.
    static QString serialize(const JsonValue &value, const std::optional<QString> &indent = std::nullopt);
    // The same text, handed to `sink` in pieces of bounded size instead of
    // being built whole: for writing large documents to a file or a pipe.
    using Sink = std::function<void(QStringView)>;
    static void serialize(const JsonValue &value, const std::optional<QString> &indent, const Sink &sink);
    static QString format(const QString &text, const QString &indent);
    static QString minify(const QString &text);

    // JSON string escapes without quotes; a text needing none is returned as is.
    static QString escape(const QString &text);
    // Appends the escaped form of `text` to `buffer`.
    static void escapeInto(QStringView text, QString &buffer);
    static bool needsEscape(QStringView text);
    // Reads a JSON string literal, quoted or not. Throws JsonParseException.
    static QString unescape(const QString &text);

    // Letters, digits and underscores in the Unicode sense, at least one.
    static bool isIdentifier(QStringView key);

    // Structural differences from `left` to `right`, starting at path "$".
    static QList<JsonDifference> diff(const JsonValue &left, const JsonValue &right, ArrayMatch arrayMatch,
                                      const QString &keyName);
};

} // namespace dexaro
