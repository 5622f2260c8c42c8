// Text diff: the first byte picks the options (bits 0–2) and the text kind
// (bit 3: raw UTF-16); the rest holds two texts separated by the first NUL
// byte (or split in the middle). Without options, the unified diff applied
// to the left text gives the right one; with them, equal texts never differ
// and the changed characters stay inside their lines.
#include "FuzzSupport.h"

#include "core/text_diff/TextDiff.h"
#include "core/text_diff/UnifiedDiff.h"
#include "tests/core/text_diff/UnifiedApplier.h"

using namespace dexaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    ++data;
    --size;
    const QByteArrayView bytes(data, qsizetype(size));
    qsizetype split = bytes.indexOf('\0');
    const qsizetype skip = split < 0 ? 0 : 1;
    if (split < 0)
        split = bytes.size() / 2;
    const bool utf16 = flags & 8;
    const QString left = fuzz::textOf(data, std::size_t(split), utf16);
    const QString right = fuzz::textOf(data + split + skip, std::size_t(bytes.size() - split - skip), utf16);
    const TextDiffOptions options{bool(flags & 1), bool(flags & 2), bool(flags & 4)};

    const TextDiffResult diff = TextDiff::compare(left, right, options);
    const QString unified = UnifiedDiff::format(diff, QStringLiteral("a"), QStringLiteral("b"));
    if (!options.any()) {
        QString error;
        const std::optional<QString> patched = testing::applyUnified(left, unified, &error);
        if (!patched)
            fuzz::fail("the unified diff does not apply", error + QLatin1Char('\n') + unified);
        if (*patched != right)
            fuzz::fail("the unified diff gives another text", unified);
    }
    if (!TextDiff::compare(left, left, options).isEqual())
        fuzz::fail("a text differs from itself");

    for (const DiffBlock &block : diff.blocks) {
        if (block.leftCount == 0 || block.rightCount == 0)
            continue;
        const QStringView a = diff.left.content(block.leftStart);
        const QStringView b = diff.right.content(block.rightStart);
        const InlineChanges changes = TextDiff::inlineChanges(a, b, options);
        for (const auto &[ranges, length] :
             {std::pair{changes.left, a.size()}, std::pair{changes.right, b.size()}}) {
            qsizetype end = 0;
            for (const TextRange &range : ranges) {
                if (range.start < end || range.end <= range.start || range.end > length)
                    fuzz::fail("a changed range is out of order or outside its line");
                end = range.end;
            }
        }
    }
    return 0;
}
