/*
 * Finds a pattern's matches in an input and, when a template is given, builds the replaced text
 * from them. run() works on the calling thread: it compiles, collects matches up to matchLimit,
 * then has expandTemplate() fill the template for each. runWithTimeout() compiles first on the
 * caller's thread, then hands run() to a private thread pool with a shared stop flag that carries
 * the deadline. A stopped run comes back as a timed-out outcome, other failures as a ToolException
 * in the future.
 */
#include "core/regex_tools/RegexEngine.h"

#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent>

namespace dexaro {
namespace {

EcmaRegex::Flags engineFlags(RegexFlags flags)
{
    EcmaRegex::Flags result;
    result.ignoreCase = flags.ignoreCase;
    result.multiline = flags.multiline;
    result.dotAll = flags.dotAll;
    result.unicode = flags.unicode;
    result.unicodeSets = flags.unicodeSets;
    return result;
}

// Workers of their own, so that heavy patterns never occupy the global pool.
QThreadPool &workerPool()
{
    // Created on first use and never deleted, so no pool destructor waits at exit for tasks still
    // running. With four threads, a fifth run queues until one is free.
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(4);
        return created;
    }();
    return *pool;
}

// QChar::isDigit() would also accept digits of other scripts, for which subtracting '0' gives no
// usable number.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

EcmaRegex RegexEngine::compile(const QString &pattern, RegexFlags flags)
{
    return EcmaRegex::compile(pattern, engineFlags(flags));
}

RegexOutcome RegexEngine::run(const RegexRequest &request, const RegexStopFlag *stop)
{
    const EcmaRegex regex = compile(request.pattern, request.flags);
    const QString &input = request.input;
    RegexOutcome outcome;
    outcome.linearAvailable = regex.hasLinearMatcher();
    outcome.groupNames = regex.groupNames();
    qsizetype pos = 0;
    // Once backtracking has run away and handed over, the matches after it
    // would most likely do the same: the rest of the list stays linear.
    RegexMatcher choice = RegexMatcher::automatic;
    // The = allows an empty match at the very end: b* on "ab" gives an empty match at 0, "b" at 1
    // and an empty match at 2.
    while (pos <= input.size()) {
        RegexMatcher used = RegexMatcher::backtracking;
        const std::optional<RegexMatch> match = regex.exec(input, pos, stop, choice, &used);
        if (used == RegexMatcher::linear) {
            outcome.linearUsed = true;
            choice = RegexMatcher::linear;
        }
        if (!match)
            break;
        if (outcome.matches.size() == matchLimit) {
            outcome.truncated = true; // only when a further match really exists
            break;
        }
        RegexMatchInfo info;
        info.start = match->start();
        info.end = match->end();
        info.text = match->captured(input, 0);
        for (int group = 1; group <= regex.captureCount(); ++group) {
            const RegexSpan &span = match->spans[size_t(group)];
            if (span.matched())
                info.groups.append(match->captured(input, group));
            else
                info.groups.append(std::nullopt);
            // Added for groups that took no part as well, so that groups and groupSpans share the
            // index group - 1.
            info.groupSpans.append({span.start, span.end});
        }
        outcome.matches.append(std::move(info));
        // An empty match would be found again at the same place, so advance() has to move past it,
        // and beyond the input's size at the end, for the loop to finish.
        pos = match->end() == match->start() ? regex.advance(input, match->end()) : match->end();
    }

    if (request.replacement) {
        const QStringList names = regex.groupNames();
        QString replaced;
        qsizetype previousEnd = 0;
        for (const RegexMatchInfo &match : std::as_const(outcome.matches)) {
            replaced += QStringView(input).mid(previousEnd, match.start - previousEnd);
            replaced += expandTemplate(*request.replacement, match, names);
            previousEnd = match.end;
        }
        // If the list was truncated, everything after the last kept match is copied unchanged.
        replaced += QStringView(input).mid(previousEnd);
        outcome.replaced = replaced;
    }
    return outcome;
}

// Reads the template once from left to right. Inserted text is not read again, so a $1 that comes
// from the input stays as it is. A reference to a group that does not exist is copied as written.
QString RegexEngine::expandTemplate(const QString &replacementTemplate, const RegexMatchInfo &match,
                                    const QStringList &groupNames)
{
    const QString &t = replacementTemplate;
    const qsizetype groupCount = match.groups.size();
    // Numbers start at 1, and a group that took no part gives an empty string.
    auto groupText = [&match](qsizetype number) { return match.groups.at(number - 1).value_or(QString()); };
    QString out;
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t.at(i);
        if (c != QLatin1Char('$') || i + 1 >= t.size()) {
            out += c;
            ++i;
            continue;
        }
        const QChar x = t.at(i + 1);
        if (x == QLatin1Char('$')) {
            out += QLatin1Char('$');
            i += 2;
        } else if (x == QLatin1Char('&')) {
            out += match.text;
            i += 2;
        } else if (x == QLatin1Char('<') && t.indexOf(QLatin1Char('>'), i + 2) >= 0) {
            const qsizetype close = t.indexOf(QLatin1Char('>'), i + 2);
            // groupNames is indexed by group number, so a name found at 0 would not count as a
            // group. The empty name of $<> is not looked up.
            const QString name = t.mid(i + 2, close - i - 2);
            // Several groups may carry the name (in different alternatives):
            // the one that took part gives the text.
            qsizetype number = name.isEmpty() ? -1 : groupNames.indexOf(name);
            // If none of the groups with this name took part, number stays at the first, whose
            // text is empty.
            for (qsizetype other = number; other > 0 && other <= groupCount;
                 other = groupNames.indexOf(name, other + 1))
                if (match.groups.at(other - 1)) {
                    number = other;
                    break;
                }
            if (number > 0 && number <= groupCount)
                out += groupText(number);
            else
                out += QStringView(t).mid(i, close - i + 1);
            i = close + 1;
        } else if (isAsciiDigit(x)) {
            qsizetype number = x.unicode() - '0';
            qsizetype digits = 1;
            if (i + 2 < t.size() && isAsciiDigit(t.at(i + 2))) {
                // Two digits are used only if such a group exists: with three groups $12 is group
                // 1 followed by a 2, and $01 is group 1.
                const qsizetype twoDigits = number * 10 + (t.at(i + 2).unicode() - '0');
                if (twoDigits <= groupCount) {
                    number = twoDigits;
                    digits = 2;
                }
            }
            if (number == 0 || number > groupCount)
                out += QStringView(t).mid(i, 1 + digits);
            else
                out += groupText(number);
            i += 1 + digits;
        } else {
            out += QLatin1Char('$');
            ++i;
        }
    }
    return out;
}

RegexEngine::TimedRun RegexEngine::runWithTimeout(const RegexRequest &request, int limitMs)
{
    compile(request.pattern, request.flags); // a bad pattern fails here, before any worker starts
    // The time runs from here, so waiting for a free worker counts towards limitMs.
    auto stop = std::make_shared<RegexStopFlag>(QDeadlineTimer(limitMs));
    // The request is copied and the flag shared, because the worker can outlive this call. The
    // caller gets the same flag along with the future.
    QFuture<RegexOutcome> future =
        QtConcurrent::run(&workerPool(), [request, stop](QPromise<RegexOutcome> &promise) {
            try {
                promise.addResult(run(request, stop.get()));
            } catch (const RegexStopped &) {
                promise.addResult(RegexOutcome::timeOut());
            } catch (...) {
                promise.setException(
                    std::make_exception_ptr(ToolException(errorMessage(std::current_exception()))));
            }
        });
    return {future, stop};
}

} // namespace dexaro
