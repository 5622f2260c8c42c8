#pragma once

#include "core/json/JsonComments.h"
#include "core/json/JsonDifference.h"
#include "core/json/JsonParseException.h"
#include "core/json/JsonValue.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace dexaro {

// How a document is written beyond its indent.
struct JsonWriteOptions
{
    std::optional<QString> indent;          // none: compact
    bool sortKeys = false;                  // members by key, code point order, duplicates in source order
    bool asciiOnly = false;                 // every character above U+007F as \uXXXX
    const JsonComments *comments = nullptr; // written back in indented output only
};

struct JsonFormatOptions
{
    std::optional<QString> indent; // none: minify
    JsonDialect dialect = JsonDialect::strict;
    bool sortKeys = false;
    bool asciiOnly = false;
};

// Static operations on JSON text and on parsed documents.
class JsonTools
{
public:
    JsonTools() = delete;

    // Parses one complete document. Member order, duplicate keys and the
    // source text of numbers are kept. Throws JsonParseException.
    static JsonValuePtr parse(const QString &text);
    // The same, accepting `//` and `/* */` comments and one trailing comma
    // before `]` or `}` in the comments dialect (comments are dropped).
    static JsonValuePtr parse(const QString &text, JsonDialect dialect);
    // Parses the comments dialect and keeps the comments for the writer.
    static JsonCommentedDocument parseCommented(const QString &text);

    // Writes a tree: compact without `indent`; with it, one member or item per
    // line, each level indented by one more `indent`, and ": " after keys.
    static QString serialize(const JsonValue &value, const std::optional<QString> &indent = std::nullopt);
    // The same text, handed to `sink` in pieces of bounded size instead of
    // being built whole: for writing large documents to a file or a pipe.
    using Sink = std::function<void(QStringView)>;
    static void serialize(const JsonValue &value, const std::optional<QString> &indent, const Sink &sink);
    static QString serialize(const JsonValue &value, const JsonWriteOptions &options);
    static void serialize(const JsonValue &value, const JsonWriteOptions &options, const Sink &sink);
    static QString format(const QString &text, const QString &indent);
    // Parses in the given dialect and writes with the given options; with
    // comments allowed and an indent, the comments are written back in place.
    static QString format(const QString &text, const JsonFormatOptions &options);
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
