// JSON parsing, writing and highlighting: any text either parses or throws
// JsonParseException; what parses survives formatting and minifying with its
// value unchanged.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::anyText(data, size);

    const QList<qint32> tokens = JsonSyntax::tokenize(text);
    fuzz::checkTokens(tokens, text.size(), "JsonSyntax::tokenize");

    try {
        const JsonValuePtr document = JsonTools::parse(text);
        checkWritten(text, *document);
    } catch (const JsonParseException &) {
    }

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
