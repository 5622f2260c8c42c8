// HTML character references: any text decodes without a fault into valid
// UTF-16 where the input was valid; encoding then decoding gives the text back.
#include "FuzzSupport.h"

#include "core/html/HtmlEntities.h"

using namespace dexaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::anyText(data, size);
    const QString decoded = HtmlEntities::decode(text);
    if (!text.isValidUtf16())
        return 0;
    FUZZ_CHECK(decoded.isValidUtf16(), decoded);
    for (const auto scope : {HtmlEntities::EncodeScope::special, HtmlEntities::EncodeScope::nonAscii}) {
        const QString encoded = HtmlEntities::encode(text, scope);
        FUZZ_CHECK(HtmlEntities::decode(encoded) == text, encoded);
    }
    return 0;
}
