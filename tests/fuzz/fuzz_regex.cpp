// Regex parse, compile and match: the first byte holds the flags (i, m, s,
// u, v from the lowest bit), then the
// pattern, the subject and an optional replacement template separated by NUL
// bytes. A stop flag with a deadline ends slow searches, so a pattern that
// backtracks for long is not a finding; a crash, a wrong span or a hang past
// the deadline is. Where the pattern can run in linear time, the linear
// matcher must find exactly the backtracking matcher's matches and captures.
#include "FuzzSupport.h"

#include "core/regex_tools/RegexEngine.h"

using namespace dexaro;

namespace {

constexpr int deadlineMs = 250;

QString part(const QList<QByteArray> &parts, int index)
{
    return index < parts.size() ? QString::fromUtf8(parts[index]) : QString();
}

void checkOutcome(const RegexRequest &request, const RegexOutcome &outcome, int captureCount)
{
    qsizetype previousEnd = 0;
    for (const RegexMatchInfo &match : outcome.matches) {
        const QString where = request.pattern + QStringLiteral(" on ") + request.input;
        FUZZ_CHECK(previousEnd <= match.start && match.start <= match.end &&
                       match.end <= request.input.size(),
                   where);
        FUZZ_CHECK(match.text == request.input.mid(match.start, match.end - match.start), where);
        FUZZ_CHECK(match.groups.size() == captureCount, where);
        previousEnd = match.end;
    }
    FUZZ_CHECK(outcome.matches.size() <= RegexEngine::matchLimit, request.pattern);
    FUZZ_CHECK(outcome.replaced.has_value() == request.replacement.has_value(), request.pattern);
}

// Both matchers from every start position; skipped where backtracking ran
// out of time or memory (the linear matcher has nothing to agree with then).
void checkMatchersAgree(const EcmaRegex &regex, const QString &input)
{
    if (!regex.hasLinearMatcher())
        return;
    const RegexStopFlag stop{QDeadlineTimer(deadlineMs)};
    for (qsizetype start = 0; start <= input.size(); ++start) {
        std::optional<RegexMatch> backtracking;
        try {
            backtracking = regex.exec(input, start, &stop, RegexMatcher::backtracking);
        } catch (const RegexStopped &) {
            return;
        } catch (const ToolException &) {
            return;
        }
        const std::optional<RegexMatch> linear = regex.exec(input, start, nullptr, RegexMatcher::linear);
        const QString where = regex.pattern() + QStringLiteral(" on ") + input + QStringLiteral(" from ") +
                              QString::number(start);
        FUZZ_CHECK(backtracking.has_value() == linear.has_value(), where);
        if (backtracking)
            FUZZ_CHECK(backtracking->spans == linear->spans, where);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t flagBits = data[0];
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)).split('\0');

    RegexRequest request;
    request.pattern = part(parts, 0);
    request.input = part(parts, 1);
    if (parts.size() > 2)
        request.replacement = part(parts, 2);
    // Bits: i, m, s, u, v (v only without u, as the tester allows).
    request.flags = {bool(flagBits & 1), bool(flagBits & 2), bool(flagBits & 4), bool(flagBits & 8),
                     bool(flagBits & 16) && !(flagBits & 8)};

    int captureCount = 0;
    try {
        const EcmaRegex regex = RegexEngine::compile(request.pattern, request.flags);
        if (request.input.size() <= 64)
            checkMatchersAgree(regex, request.input);
        captureCount = regex.captureCount();
        const QStringList names = regex.groupNames();
        FUZZ_CHECK(names.size() == captureCount + 1, request.pattern);
        for (int group = 1; group <= captureCount; ++group) {
            if (!names[group].isEmpty())
                FUZZ_CHECK(regex.groupNumber(names[group]) >= 1, names[group]);
        }
    } catch (const ToolException &) {
        return 0; // a syntax error, reported to the user
    }

    const RegexStopFlag stop{QDeadlineTimer(deadlineMs)};
    try {
        checkOutcome(request, RegexEngine::run(request, &stop), captureCount);
    } catch (const RegexStopped &) {
    } catch (const ToolException &) {
        // The backtracking memory ran out: reported to the user, not a crash.
    }
    return 0;
}
