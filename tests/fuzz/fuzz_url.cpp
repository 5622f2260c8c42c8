// URL encoding and decoding: any text decodes to a string or a ToolException;
// encoding well-formed text and decoding it gives the text back.
#include "FuzzSupport.h"

#include "core/encoding/UrlTools.h"
#include "core/errors/ToolException.h"

using namespace dexaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::anyText(data, size);
    for (const bool plusAsSpace : {false, true}) {
        try {
            UrlTools::decode(text, plusAsSpace);
        } catch (const ToolException &) {
        }
    }
    if (!text.isValidUtf16())
        return 0;
    for (const UrlScope scope : {UrlScope::component, UrlScope::fullUrl}) {
        const QString encoded = UrlTools::encode(text, scope);
        for (const QChar unit : encoded)
            FUZZ_CHECK(unit.unicode() > 0x20 && unit.unicode() < 0x7F, encoded);
        if (scope == UrlScope::component)
            FUZZ_CHECK(UrlTools::decode(encoded, true) == text, encoded);
        FUZZ_CHECK(UrlTools::decode(encoded, false) == text, encoded);
    }
    return 0;
}
