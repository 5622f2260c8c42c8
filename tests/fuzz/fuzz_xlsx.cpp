// JSON to XLSX: any text gives a workbook or a ToolException, and a workbook
// is a ZIP archive.
#include "FuzzSupport.h"

#include "core/errors/ToolException.h"
#include "core/xlsx/XlsxWriter.h"

using namespace dexaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::anyText(data, size);
    try {
        const QByteArray workbook = XlsxWriter::xlsx(text);
        FUZZ_CHECK(workbook.startsWith("PK\x03\x04"), text);
    } catch (const ToolException &) {
    }

    const QString escaped = XlsxWriter::xmlEscape(text);
    FUZZ_CHECK(!escaped.contains(QLatin1Char('<')) && !escaped.contains(QLatin1Char('>')), escaped);
    FUZZ_CHECK(escaped.isValidUtf16(), escaped);

    const qsizetype column = size % XlsxWriter::maxColumns;
    FUZZ_CHECK(!XlsxWriter::columnName(column).isEmpty(), QString::number(column));
    return 0;
}
