#pragma once

#include "core/regex/EcmaRegex.h"
#include "core/regex_tools/RegexRecords.h"

#include <QFuture>

#include <memory>

namespace dexaro {

// Evaluation logic of the regex tester: compile, list matches, expand
// replacement templates, and run on a worker with a time limit.
class RegexEngine
{
public:
    static constexpr int matchLimit = 5000;
    static constexpr int timeLimitMs = 1000;

    // Throws ToolException "Invalid regular expression: ..." for a bad pattern.
    static EcmaRegex compile(const QString &pattern, RegexFlags flags);

    // Synchronous; throws RegexStopped when `stop` fires.
    static RegexOutcome run(const RegexRequest &request, const RegexStopFlag *stop = nullptr);

    // $$, $&, $<name>, $n and $nn as JavaScript's replace() reads them
    // (without $` and $'). `groupNames` lists names by group number.
    static QString expandTemplate(const QString &replacementTemplate, const RegexMatchInfo &match,
                                  const QStringList &groupNames = {});

    struct TimedRun
    {
        QFuture<RegexOutcome> result;
        // Raise it to stop the worker early, e.g. when a newer run supersedes it.
        std::shared_ptr<RegexStopFlag> stop;
    };

    // Compiles here (a bad pattern throws at once), then evaluates on a worker
    // thread that stops itself after `limitMs` and then yields
    // RegexOutcome::timeOut(). A failure of the worker arrives as a
    // ToolException carrying its one-line message.
    static TimedRun runWithTimeout(const RegexRequest &request, int limitMs = timeLimitMs);
};

} // namespace dexaro
