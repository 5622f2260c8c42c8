// YAML and JSON conversions: any text either converts or throws
// ToolException; YAML always converts to JSON our parser reads, and JSON
// written as YAML reads back as the same JSON.
#include "FuzzSupport.h"

#include "core/errors/ToolException.h"
#include "core/json/JsonTools.h"
#include "core/yaml/YamlSyntax.h"
#include "core/yaml/YamlTools.h"

using namespace dexaro;

namespace {

// Steps over a high surrogate followed by a low one as a pair, so whatever surrogate remains is
// alone: a low one with no high before it, or a high one at the end or before another character.
bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::utf8Text(data, size);
    fuzz::checkTokens(YamlSyntax::tokenize(text), text.size(), "YamlSyntax::tokenize");

    try {
        const YamlConversion compact = YamlTools::toJson(text, std::nullopt);
        // Compact output must already be minimal, so minifying it changes nothing.
        FUZZ_CHECK(JsonTools::minify(compact.text) == compact.text, compact.text);
        const YamlConversion indented = YamlTools::toJson(text, QStringLiteral("  "));
        FUZZ_CHECK(JsonTools::minify(indented.text) == compact.text, indented.text);
    } catch (const ToolException &) {
    }

    JsonValuePtr document;
    try {
        document = JsonTools::parse(text);
    } catch (const ToolException &) {
        return 0;
    }
    // The reference for both passes below: serialized from the parsed tree, so the spacing of the
    // input does not matter.
    const QString json = JsonTools::serialize(*document);
    for (const YamlWriteOptions options : {YamlWriteOptions{2, false}, YamlWriteOptions{4, true}}) {
        QString yaml;
        try {
            yaml = YamlTools::fromJson(text, options);
        } catch (const ToolException &e) {
            // Only a repeated key may stop the way to YAML.
            FUZZ_CHECK(e.message().contains(QStringLiteral("appears twice")), e.message());
            return 0;
        }
        // The write above has still been exercised; only the comparison is skipped.
        if (hasLoneSurrogate(json))
            continue; // UTF-8 cannot carry it
        QString back;
        try {
            back = YamlTools::toJson(yaml, std::nullopt).text;
        } catch (const ToolException &e) {
            fuzz::fail("written YAML does not read back", e.message() + QStringLiteral("\n") + yaml);
        }
        const bool documents = options.arrayAsDocuments && document->isArray();
        // An array of one element becomes a single document, which reads back as the bare element:
        // [7] comes back as 7 and needs its brackets again. With no elements or several, the text
        // is compared as it is.
        if (documents && document->childCount() == 1)
            back = QLatin1Char('[') + back + QLatin1Char(']');
        FUZZ_CHECK(back == json, yaml + QStringLiteral("\n=> ") + back);
    }
    return 0;
}
