// Character inspection and encoding detection. The whole input is inspected as
// raw UTF-16 (lone surrogates included) and detected as file bytes.
#include "FuzzSupport.h"

#include "core/charset_tools/CharsetTools.h"

using namespace dexaro;

namespace {

// Offsets must rise strictly and stay inside the text, so for an empty text the list has to be
// empty too.
void checkInspection(const QString &text)
{
    const QList<CharInfo> chars = CharsetTools::inspect(text);
    // Starting at -1 lets the first character sit at offset 0.
    qint32 previous = -1;
    for (const CharInfo &info : chars) {
        FUZZ_CHECK(info.offset > previous && info.offset < text.size(), text);
        FUZZ_CHECK(info.codePoint <= 0x10FFFF, text);
        previous = info.offset;
    }
    // Names and notations of the first characters: ICU lookups are slow.
    for (qsizetype i = 0; i < qMin<qsizetype>(chars.size(), 64); ++i) {
        const CharInfo &info = chars[i];
        FUZZ_CHECK(info.notation().startsWith(QLatin1String("U+")), info.notation());
        // The results are dropped: these calls only have to get through any character without
        // crashing.
        info.utf8Hex();
        info.display();
        info.name();
        charKinds::label(info.kind);
    }

    const CharSummary summary = CharsetTools::summarize(chars);
    FUZZ_CHECK(summary.count == chars.size(), text);
    qsizetype byKind = 0;
    for (const auto &[kind, count] : summary.byKind)
        byKind += count;
    // Holds only if each character is counted under exactly one kind.
    FUZZ_CHECK(byKind == summary.count, text);
    FUZZ_CHECK(summary.unusual() <= summary.count && summary.nonAscii <= summary.count, text);
}

void checkDetection(QByteArrayView bytes)
{
    const EncodingGuess guess = CharsetTools::detect(bytes);
    FUZZ_CHECK(!guess.reason.isEmpty(), QString::fromLatin1(bytes.toByteArray().toHex(' ')));
    FUZZ_CHECK(!textEncodings::label(guess.encoding).isEmpty(), guess.reason);

    const std::optional<qsizetype> invalid = CharsetTools::firstInvalidUtf8(bytes);
    const bool wellFormed = fuzz::isWellFormedUtf8(bytes);
    // With two booleans, != demands that exactly one is true: an offset is reported when, and only
    // when, the reference check rejects the bytes.
    FUZZ_CHECK(invalid.has_value() != wellFormed, QString::fromLatin1(bytes.toByteArray().toHex(' ')));
    if (invalid) {
        // For 41 FF an offset of 1 passes, as the prefix 41 is well formed. The range check comes
        // first because first() needs a length within the view.
        FUZZ_CHECK(*invalid >= 0 && *invalid < bytes.size(), QString::number(*invalid));
        // Everything before the first invalid sequence is well formed.
        FUZZ_CHECK(!CharsetTools::firstInvalidUtf8(bytes.first(*invalid)), QString::number(*invalid));
    }
    // One unit per byte, so even bytes without an assigned character must yield something.
    FUZZ_CHECK(CharsetTools::decodeWindows1252(bytes).size() == bytes.size(), QString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::utf16Text(data, size);
    checkInspection(text);
    // The same bytes again as UTF-8, which reaches ordinary text that the pairing into 16-bit
    // units would scramble.
    checkInspection(fuzz::utf8Text(data, size));
    checkDetection(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    CharsetTools::lineEndings(text);
    return 0;
}
