// XML formatting, minifying and validation: any text either converts or
// throws ToolException; what formats reads back to the same document, and
// formatting is stable. The input doubles as its own schema.
#include "FuzzSupport.h"

#include "core/errors/ToolException.h"
#include "core/xml/XmlSyntax.h"
#include "core/xml/XmlTools.h"

using namespace dexaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::utf8Text(data, size);
    fuzz::checkTokens(XmlSyntax::tokenize(text), text.size(), "XmlSyntax::tokenize");
    const bool keepComments = size % 2 == 0;
    try {
        const QString formatted = XmlTools::format(text, {QStringLiteral("  "), keepComments});
        const QString minified = XmlTools::minify(text, keepComments);
        FUZZ_CHECK(XmlTools::format(formatted, {QStringLiteral("  "), keepComments}) == formatted, formatted);
        FUZZ_CHECK(XmlTools::minify(formatted, keepComments) == minified,
                   formatted + QStringLiteral("\n=> ") + minified);
    } catch (const ToolException &) {
    }
    try {
        XmlTools::validate(QStringLiteral("<a/>"), text);
    } catch (const ToolException &) {
    }
    return 0;
}
