// Times what the regex engine's Unicode data costs a user: compiling patterns
// full of property escapes (each keystroke in the tester compiles the
// pattern again), the first time in the process and then again, and the
// i flag's case mapping over 1 MB of mixed scripts.
#include "core/regex/EcmaRegex.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cstdio>

using namespace dexaro;

namespace {

// Both tables are fed by Subject rows that main fills in, and each row reaches the engine through
// compile. The first table passes its rows to timeCompile. The second builds one text with
// makeMixedScriptText and has timeMatches walk it for each row. The compile table runs first, so
// its first row is timed before this program has compiled anything else; later rows follow other
// patterns, and their first column shows only the first compile of that row.
struct Subject
{
    const char *name;
    QString pattern;
    // True picks the v flag and false the u flag; one bool is enough because ECMAScript does not
    // allow both on one pattern.
    bool unicodeSets;
    bool ignoreCase;
};

EcmaRegex compile(const Subject &subject)
{
    EcmaRegex::Flags flags;
    flags.unicode = !subject.unicodeSets;
    flags.unicodeSets = subject.unicodeSets;
    flags.ignoreCase = subject.ignoreCase;
    return EcmaRegex::compile(subject.pattern, flags);
}

// Milliseconds of the first compile and the median of the next ones.
std::pair<double, double> timeCompile(const Subject &subject)
{
    QElapsedTimer timer;
    timer.start();
    // The result is a temporary destroyed at the end of this statement, so both compiling and
    // freeing the regex are timed.
    compile(subject);
    const double first = timer.nsecsElapsed() / 1e6;
    std::vector<double> later;
    for (int round = 0; round < 21; ++round) {
        timer.restart();
        compile(subject);
        later.push_back(timer.nsecsElapsed() / 1e6);
    }
    // With 21 rounds the median is index 10, with ten values on either side. nth_element puts just
    // that one in its sorted place, so the round count and the index must change together.
    std::nth_element(later.begin(), later.begin() + 10, later.end());
    return {first, later[10]};
}

QString propertyHeavyPattern()
{
    static const QStringList escapes = {
        "\\p{L}",           "\\p{Lu}",           "\\p{Ll}",         "\\p{gc=Nd}",    "\\p{P}",
        "\\p{S}",           "\\p{Script=Latin}", "\\p{sc=Greek}",   "\\p{sc=Cyrl}",  "\\p{scx=Arab}",
        "\\p{scx=Deva}",    "\\p{sc=Han}",       "\\p{Alphabetic}", "\\p{ID_Start}", "\\p{ID_Continue}",
        "\\p{White_Space}", "\\p{Emoji}",        "\\p{Assigned}",   "\\P{Cn}",       "\\p{Math}"};
    QString pattern;
    // Five groups of the 20 escapes give the 100 that the labels in main promise.
    for (int i = 0; i < 5; ++i)
        pattern += QStringLiteral("(?:") + escapes.join(QLatin1Char('|')) + QStringLiteral(")+ ");
    return pattern;
}

QString makeMixedScriptText()
{
    static const QStringList words = {
        QStringLiteral("alpha"),      QString::fromUtf8("Zürich"),   QString::fromUtf8("ΑΛΦΆΒΗΤΟ"),
        QString::fromUtf8("Привет"),  QString::fromUtf8("漢字かな"), QString::fromUtf8("مرحبا"),
        QString::fromUtf8("STRASSE"), QStringLiteral("42"),          QString::fromUtf8("ﬀ ǅ ſ")};
    // The fixed seed gives the same text on each run, so times and match counts can be compared
    // between runs.
    QRandomGenerator random(11);
    QString text;
    // size() counts UTF-16 units, and the last word and its space may go slightly past the
    // million.
    while (text.size() < 1'000'000) {
        text += words.at(int(random.bounded(words.size())));
        text += QLatin1Char(' ');
    }
    return text;
}

double timeMatches(const Subject &subject, const QString &text, int &count)
{
    // Compiled before the timer starts, so only matching is measured.
    const EcmaRegex regex = compile(subject);
    double best = 1e18;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Reset in each round, so the caller gets the matches of one pass and not the sum of
        // three.
        count = 0;
        qsizetype pos = 0;
        while (const auto match = regex.exec(text, pos)) {
            ++count;
            // An empty match ends where it starts, and searching from there again would loop
            // forever, so advance moves past it. A match from 3 to 6 simply continues at 6.
            pos = match->end() == match->start() ? regex.advance(text, match->end()) : match->end();
        }
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main()
{
    const QList<Subject> compiled = {
        {"100 property escapes, u", propertyHeavyPattern(), false, false},
        {"100 property escapes, iu", propertyHeavyPattern(), false, true},
        {"100 property escapes, v", propertyHeavyPattern(), true, false},
        {"\\p{RGI_Emoji}, v", QStringLiteral("\\p{RGI_Emoji}"), true, false},
        {"[\\p{L}--\\p{sc=Latn}], iv", QStringLiteral("[\\p{L}--\\p{sc=Latn}]"), true, true},
    };
    std::printf("%-28s %14s %14s\n", "compile", "first ms", "again ms");
    for (const Subject &subject : compiled) {
        const auto [first, again] = timeCompile(subject);
        std::printf("%-28s %14.3f %14.3f\n", subject.name, first, again);
    }

    const QString text = makeMixedScriptText();
    // The second pattern is lower case while the text holds STRASSE, Zürich and ǅ, so those words
    // match only through case folding.
    const QList<Subject> matched = {
        {"\\p{Lu}+, iu", QStringLiteral("\\p{Lu}+"), false, true},
        {"strasse|zürich|ǆ, iu", QString::fromUtf8("strasse|zürich|ǆ"), false, true},
        {"\\p{sc=Grek}+, u", QStringLiteral("\\p{sc=Grek}+"), false, false},
    };
    std::printf("\n%-28s %14s %14s\n", "match (1 MB mixed scripts)", "ms", "matches");
    for (const Subject &subject : matched) {
        int count = 0;
        const double ms = timeMatches(subject, text, count);
        std::printf("%-28s %14.1f %14d\n", subject.name, ms, count);
    }
    return 0;
}
