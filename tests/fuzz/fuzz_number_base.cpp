// Number parsing in any base: any text parses or gives a ToolException; a
// parsed number written in any base reads back as the same number.
#include "FuzzSupport.h"

#include "core/errors/ToolException.h"
#include "core/number_base/NumberBase.h"

using namespace dexaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int from = 2 + data[0] % 35;
    const int to = 2 + data[1] % 35;
    const QString text = fuzz::anyText(data + 2, size - 2);
    BigInteger number;
    try {
        number = NumberBase::parse(text, from);
    } catch (const ToolException &) {
        return 0;
    }
    for (const bool group : {false, true}) {
        const QString written = NumberBase::format(number, to, group);
        FUZZ_CHECK(NumberBase::parse(written, to) == number, written);
    }
    for (int bits : NumberBase::twosComplementWidths()) {
        const TwosComplement view = NumberBase::twosComplement(number, bits);
        FUZZ_CHECK(!view.fits || view.binary.size() == bits, view.binary);
    }
    return 0;
}
