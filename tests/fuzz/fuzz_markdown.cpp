// Markdown to HTML in both flavours, and heading slugs. Raw HTML goes through
// the tag filter: no input yields a live <script>, <iframe>, <style> or other
// filtered tag.
#include "FuzzSupport.h"

#include "core/text_tools/MarkdownTools.h"

#include <QRegularExpression>

using namespace dexaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString markdown = fuzz::anyText(data, size);
    const auto flavor = (data[0] & 2) ? MarkdownTools::Flavor::preview : MarkdownTools::Flavor::standard;
    const QString html = MarkdownTools::toHtml(markdown, flavor);
    static const QRegularExpression liveTag(
        QStringLiteral("<(title|textarea|style|xmp|iframe|noembed|noframes|script|plaintext)([\\s/>]|$)"),
        QRegularExpression::CaseInsensitiveOption);
    FUZZ_CHECK(!liveTag.match(html).hasMatch(), markdown + QStringLiteral("\n→ ") + html);
    MarkdownTools::headingSlug(markdown.left(200));
    return 0;
}
