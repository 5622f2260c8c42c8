// JSON parsing, writing and highlighting: any text either parses or throws
// JsonParseException; what parses survives formatting and minifying with its
// value unchanged. The same for the commented dialect, which accepts all that
// strict parsing accepts, and whose formatting keeps every comment and is
// stable; and for sorted keys and ASCII-only output.
#include "FuzzSupport.h"

#include "core/json/JsonCanonical.h"
#include "core/json/JsonSyntax.h"
#include "core/json/JsonTools.h"
#include "core/json/JsonVerdict.h"

using namespace dexaro;

namespace {

const QString indents[] = {QStringLiteral("  "), QStringLiteral("    "), QStringLiteral("\t")};

void checkWritten(const QString &text, const JsonValue &document)
{
    const QString compact = JsonTools::serialize(document);
    FUZZ_CHECK(JsonTools::minify(text) == compact, text);

    const QString &indent = indents[text.size() % 3];
    const QString formatted = JsonTools::format(text, indent);
    FUZZ_CHECK(JsonTools::minify(formatted) == compact, formatted);
    const JsonValuePtr reparsed = JsonTools::parse(formatted);
    FUZZ_CHECK(json::canonicalText(*reparsed) == json::canonicalText(document), formatted);

    // The streamed writer hands out exactly the text the whole writer builds.
    QString streamed;
    JsonTools::serialize(document, indent, [&](QStringView piece) { streamed += piece; });
    FUZZ_CHECK(streamed == formatted, formatted);

    jsonVerdict(text);
}

// Text with comments allowed: parses to what the recording parse gives, and
// its formatting reads back to the same document and formats to itself.
void checkCommented(const QString &text, const JsonValue *strictDocument)
{
    JsonValuePtr document;
    try {
        document = JsonTools::parse(text, JsonDialect::comments);
    } catch (const JsonParseException &e) {
        FUZZ_CHECK(!strictDocument, text); // every strict document is a commented one
        bool recordingFails = false;
        try {
            JsonTools::parseCommented(text);
        } catch (const JsonParseException &again) {
            recordingFails = again.message() == e.message();
        }
        FUZZ_CHECK(recordingFails, text);
        return;
    }
    const QString compact = JsonTools::serialize(*document);
    if (strictDocument)
        FUZZ_CHECK(JsonTools::serialize(*strictDocument) == compact, text);
    const JsonCommentedDocument commented = JsonTools::parseCommented(text);
    FUZZ_CHECK(JsonTools::serialize(*commented.root) == compact, text);

    JsonFormatOptions options{indents[text.size() % 3]};
    options.dialect = JsonDialect::comments;
    const QString formatted = JsonTools::format(text, options);
    FUZZ_CHECK(JsonTools::serialize(*JsonTools::parse(formatted, JsonDialect::comments)) == compact,
               formatted);
    FUZZ_CHECK(JsonTools::format(formatted, options) == formatted, formatted);
    // Every comment is written once: the text of all of them is kept.
    qsizetype commentLength = 0;
    for (const JsonComment &comment : commented.comments->document)
        commentLength += comment.text.size();
    for (const JsonComment &comment : commented.comments->inContainers)
        commentLength += comment.text.size();
    const JsonCommentedDocument again = JsonTools::parseCommented(formatted);
    qsizetype againLength = 0;
    for (const JsonComment &comment : again.comments->document)
        againLength += comment.text.size();
    for (const JsonComment &comment : again.comments->inContainers)
        againLength += comment.text.size();
    FUZZ_CHECK(againLength == commentLength, formatted);

    options.indent.reset();
    FUZZ_CHECK(JsonTools::format(text, options) == compact, text);
    jsonVerdict(text, JsonDialect::comments);
}

// Sorted keys keep the value (objects compare by key), ASCII-only output is
// pure ASCII and reads back to the same strings.
void checkStyles(const QString &text, const JsonValue &document)
{
    JsonFormatOptions options;
    options.sortKeys = true;
    const QString sorted = JsonTools::format(text, options);
    FUZZ_CHECK(json::canonicalText(*JsonTools::parse(sorted)) == json::canonicalText(document), sorted);
    options.sortKeys = false;
    options.asciiOnly = true;
    options.indent = indents[text.size() % 3];
    const QString ascii = JsonTools::format(text, options);
    for (QChar c : ascii)
        FUZZ_CHECK(c.unicode() < 0x80, ascii);
    FUZZ_CHECK(JsonTools::serialize(*JsonTools::parse(ascii)) == JsonTools::serialize(document), ascii);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::anyText(data, size);

    const QList<qint32> tokens = JsonSyntax::tokenize(text);
    fuzz::checkTokens(tokens, text.size(), "JsonSyntax::tokenize");

    JsonValuePtr document;
    try {
        document = JsonTools::parse(text);
    } catch (const JsonParseException &) {
    }
    if (document) {
        checkWritten(text, *document);
        checkStyles(text, *document);
    }
    checkCommented(text, document.get());

    // Escaping is undone by unescaping, for any text.
    const QString escaped = JsonTools::escape(text);
    FUZZ_CHECK(JsonTools::needsEscape(text) == (escaped != text), text);
    FUZZ_CHECK(JsonTools::unescape(escaped) == text, escaped);

    // Unescaping arbitrary text either gives a string or a parse error.
    try {
        JsonTools::unescape(text);
    } catch (const JsonParseException &) {
    }
    JsonTools::isIdentifier(text);
    return 0;
}
