// Pattern tokens and error spots: the first byte picks the mode (plain, u or
// v) and the text encoding, the rest is the pattern (raw UTF-16 reaches lone
// surrogates). The tokens must cover the pattern in order, every bracket
// must point at a bracket character, and a pattern the engine rejects must
// get a spot inside the pattern when one is found.
#include "FuzzSupport.h"

#include "core/regex_tools/PatternError.h"
#include "core/regex_tools/PatternTokens.h"
#include "core/regex_tools/RegexEngine.h"

using namespace dexaro;

namespace {

void checkTokens(const QString &pattern, const PatternTokens &tokens)
{
    qsizetype at = 0;
    for (const PatternToken &token : tokens.tokens()) {
        FUZZ_CHECK(token.start == at && token.end > token.start, pattern);
        at = token.end;
    }
    FUZZ_CHECK(at == pattern.size(), pattern);
    const QString brackets = QStringLiteral("()[]{}");
    for (const PatternBracket &bracket : tokens.brackets()) {
        FUZZ_CHECK(bracket.open >= 0 || bracket.close >= 0, pattern);
        FUZZ_CHECK(bracket.open < pattern.size() && bracket.close < pattern.size(), pattern);
        FUZZ_CHECK(bracket.close < 0 || bracket.open < bracket.close, pattern);
        for (const qsizetype position : {bracket.open, bracket.close})
            FUZZ_CHECK(position < 0 || brackets.contains(pattern.at(position)), pattern);
    }
    for (qsizetype cursor = 0; cursor <= pattern.size(); ++cursor)
        tokens.bracketAt(cursor);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int mode = data[0] % 3;
    const QString pattern = fuzz::textOf(data + 1, size - 1, data[0] & 4);
    const RegexFlags flags =
        RegexFlags{}.copyWith(std::nullopt, std::nullopt, std::nullopt, mode == 1, mode == 2);
    checkTokens(pattern, PatternTokens::tokenize(pattern, flags.unicode, flags.unicodeSets));
    if (pattern.size() > 256)
        return 0; // each prefix compiles: keep the search short
    try {
        RegexEngine::compile(pattern, flags);
    } catch (const RegexSyntaxError &error) {
        const std::optional<PatternErrorSpot> spot = PatternError::locate(pattern, flags, error);
        if (spot) {
            FUZZ_CHECK(spot->start >= 0 && spot->start < spot->end && spot->end <= pattern.size(), pattern);
            FUZZ_CHECK(spot->column >= 1 && spot->column <= spot->start + 1, pattern);
        }
    } catch (const ToolException &) {
    }
    return 0;
}
