// SQL formatting and highlighting (the first byte holds the options and bit 2
// makes the rest raw UTF-16): every text formats (nothing is rejected),
// formatting the result again changes nothing, and the highlighter's tokens
// are well formed.
#include "FuzzSupport.h"

#include "core/sql/SqlFormatter.h"
#include "core/sql/SqlSyntax.h"

using namespace dexaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int indentWidth = (data[0] & 1) ? 4 : 2;
    const bool uppercase = !(data[0] & 2);
    const QString sql = fuzz::textOf(data + 1, size - 1, data[0] & 4);

    fuzz::checkTokens(SqlSyntax::tokenize(sql), sql.size(), "SqlSyntax::tokenize");

    const QString formatted = SqlFormatter::format(sql, indentWidth, uppercase);
    const QString again = SqlFormatter::format(formatted, indentWidth, uppercase);
    FUZZ_CHECK(again == formatted, sql + QStringLiteral("\n--- formatted:\n") + formatted +
                                       QStringLiteral("\n--- again:\n") + again);
    fuzz::checkTokens(SqlSyntax::tokenize(formatted), formatted.size(), "SqlSyntax::tokenize (formatted)");
    return 0;
}
