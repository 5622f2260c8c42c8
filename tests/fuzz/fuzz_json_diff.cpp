// JSON diff: the input holds two documents separated by the first NUL byte
// (or split in the middle). Every array mode runs; a document compared with
// itself has no differences.
#include "FuzzSupport.h"

#include "core/json/JsonTools.h"

using namespace dexaro;

namespace {

// Null stands for text that is not JSON; other exceptions pass through and end the run.
JsonValuePtr parseOrNull(const QString &text)
{
    try {
        return JsonTools::parse(text);
    } catch (const JsonParseException &) {
        return nullptr;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype split = bytes.indexOf('\0');
    // Drops the separator from the right half, but only if there is one. Without a NUL, the six
    // bytes [1][2] split at 3 into [1] and [2], and no byte is lost.
    const qsizetype skip = split < 0 ? 0 : 1;
    if (split < 0)
        split = bytes.size() / 2;
    const QString leftText = QString::fromUtf8(bytes.left(split));
    const QString rightText = QString::fromUtf8(bytes.mid(split + skip));

    const JsonValuePtr left = parseOrNull(leftText);
    const JsonValuePtr right = parseOrNull(rightText);
    // Both are dereferenced below, so one unparsable half ends the run.
    if (!left || !right)
        return 0;

    const QString keyName = QStringLiteral("id");
    for (const ArrayMatch mode : {ArrayMatch::byIndex, ArrayMatch::ignoreOrder, ArrayMatch::byKey}) {
        const QList<JsonDifference> differences = JsonTools::diff(*left, *right, mode, keyName);
        for (const JsonDifference &difference : differences) {
            FUZZ_CHECK(difference.path.startsWith(QLatin1Char('$')), difference.plain());
            // An added entry has no before, a removed one no after, and any other kind must carry
            // both.
            FUZZ_CHECK(difference.before.has_value() == (difference.kind != DiffKind::added),
                       difference.plain());
            FUZZ_CHECK(difference.after.has_value() == (difference.kind != DiffKind::removed),
                       difference.plain());
        }
        plainText(differences);

        // Repeated in each mode, since matching by index, by key or regardless of order must each
        // pair a document fully with itself.
        const QList<JsonDifference> same = JsonTools::diff(*left, *left, mode, keyName);
        FUZZ_CHECK(same.isEmpty(), leftText + QStringLiteral("\n→ ") + plainText(same));
    }
    return 0;
}
