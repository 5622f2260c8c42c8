#include "core/regex/Matcher.h"

#include "core/regex/EcmaRegex.h"
#include "core/regex/LinearMatcher.h"
#include "core/regex/UnicodeData.h"
#include "core/regex/UnitScan.h"

#include <limits>
#include <string_view>

namespace dexaro::ecma {
namespace {

// The backtracking stack holds choice points and the undo records of every
// capture and register change, so the matcher never recurses.
enum class Entry : std::int32_t { choice, undoCapture, undoRegister, lookMarker, greedyRepeat, lazyRepeat };

struct StackEntry
{
    Entry kind;
    std::int32_t pc;    // choice/marker/repeat: instruction; undo: slot
    std::int32_t pos;   // choice/marker/repeat: input position; undo: old value
    std::int32_t extra; // greedyRepeat: the position after the minimum; lazyRepeat: count
};

constexpr size_t maxStackEntries = 4'000'000; // 64 MB
constexpr std::uint32_t pollInterval = 4096;

// When the linear matcher can take over, backtracking may spend this many
// steps, plus a few per unit of text already passed, before it hands the
// search over: typical patterns never reach it, runaway ones do within about
// a millisecond.
constexpr std::int64_t handOverBaseSteps = 1 << 16;
constexpr std::int64_t handOverStepsPerUnit = 64;

// Thrown inside the backtracking matcher when it has spent its budget.
struct HandOver
{
};

// One stack per thread, reused by every search on it; a search that grew it
// far returns the memory afterwards.
std::vector<StackEntry> &reusedStack()
{
    thread_local std::vector<StackEntry> stack;
    return stack;
}

// The capture and register arrays, reused in the same way: a search that
// ends at once should not pay for allocations.
struct ReusedArrays
{
    std::vector<std::int32_t> captures;
    std::vector<std::int32_t> registers;
};

ReusedArrays &reusedArrays()
{
    thread_local ReusedArrays arrays;
    return arrays;
}

void releaseLargeStack()
{
    std::vector<StackEntry> &stack = reusedStack();
    if (stack.capacity() > 1'000'000)
        std::vector<StackEntry>().swap(stack);
}

class Matcher
{
public:
    Matcher(const Program &program, QStringView text, const RegexStopFlag *stop, bool mayHandOver)
        : m_program(program)
        , m_text(text.utf16())
        , m_length(static_cast<std::int32_t>(text.size()))
        , m_stop(stop)
        , m_mayHandOver(mayHandOver)
        , m_stack(reusedStack())
        , m_captures(reusedArrays().captures)
        , m_registers(reusedArrays().registers)
    {
        m_stack.clear();
        m_captures.resize(static_cast<size_t>(program.captureCount + 1) * 2);
        m_registers.resize(static_cast<size_t>(program.registerCount));
    }

    // The start position being tried, or the last one that failed: no match
    // starts before it.
    std::int32_t attemptStart() const { return m_attemptStart; }

    bool find(std::int32_t start, std::vector<qsizetype> &out)
    {
        if (m_program.startsAtWordStart && m_program.lineLiterals.empty() &&
            m_program.precedingLiteral.empty() && !m_program.anchoredAtStart &&
            !m_program.anchoredAtLineStart)
            return findAtWordStarts(start, out);
        const std::uint64_t *first = m_program.firstUnits.empty() ? nullptr : m_program.firstUnits.data();
        const Instruction &entry = m_program.code.front();
        // A leading greedy repeat without an upper bound: an attempt that
        // failed also fails at every later start inside the run it read, since
        // those runs end at the same place and go on from the same state.
        const bool skipsLeadingRun =
            entry.op == Op::repeatOne && entry.greedy && entry.b < 0 && !entry.backward;
        m_searchStart = m_attemptStart = start;
        for (std::int32_t s = start; s <= m_length;) {
            if (m_program.anchoredAtStart && s > 0)
                return false;
            if (m_program.anchoredAtLineStart && s > 0 && !isLineTerminator(m_text[s - 1])) {
                const std::int32_t from = s;
                s = lineEnd(s);
                skipped(from, s);
                if (s >= m_length)
                    return false;
                ++s;
                continue;
            }
            if (!m_program.precedingLiteral.empty()) {
                // A match starts right after an occurrence of the literal.
                const std::u16string &literal = m_program.precedingLiteral;
                const std::int32_t size = static_cast<std::int32_t>(literal.size());
                const std::int32_t at = findLiteral(m_text, std::max(0, s - size), m_length, literal);
                skipped(s, std::max(s, at < 0 ? m_length : at));
                if (at < 0)
                    return false;
                s = at + size;
                if (first && (s >= m_length || !hasUnit(first, m_text[s]))) {
                    ++s;
                    continue;
                }
            } else if (m_program.startsAtWordStart) {
                const std::int32_t from = s;
                s = findWordStart(m_text, s, m_length, first, m_program.firstAscii, m_program.wordCharacters);
                skipped(from, s);
                if (s >= m_length)
                    return false;
            } else if (first) {
                const std::int32_t from = s;
                s = findUnitIn(m_text, s, m_length, first, m_program.firstAscii);
                skipped(from, s);
                if (s >= m_length)
                    return false;
                if (m_program.unicode && s > start && QChar::isLowSurrogate(m_text[s]) &&
                    QChar::isHighSurrogate(m_text[s - 1])) {
                    ++s;
                    continue;
                }
            }
            if (!m_program.lineLiterals.empty() && s > m_checkedLineEnd) {
                const std::int32_t end = lineEnd(s);
                poll(static_cast<std::uint32_t>(end - s) / 64);
                if (!lineHoldsLiterals(s, end)) {
                    if (end >= m_length)
                        return false;
                    s = end + 1;
                    continue;
                }
                m_checkedLineEnd = end;
            }
            m_attemptStart = s;
            // A word start found by the scan already satisfies the opening \b.
            const bool opensWithAssertion = entry.op == Op::assertion;
            if ((!opensWithAssertion || m_program.startsAtWordStart ||
                 assertion(entry.assertion, s, entry.a != 0)) &&
                run(s, opensWithAssertion ? 1 : 0)) {
                out.assign(m_captures.begin(), m_captures.end());
                return true;
            }
            if (s >= m_length)
                break;
            const std::int32_t next = s + ((m_program.unicode && QChar::isHighSurrogate(m_text[s]) &&
                                            s + 1 < m_length && QChar::isLowSurrogate(m_text[s + 1]))
                                               ? 2
                                               : 1);
            s = skipsLeadingRun ? std::max(next, m_leadingRunEnd) : next;
        }
        return false;
    }

private:
    // find() for a pattern that opens with \b before a word character and
    // needs no other shortcut: the scan's word starts satisfy the \b.
    bool findAtWordStarts(std::int32_t start, std::vector<qsizetype> &out)
    {
        const std::uint64_t *first = m_program.firstUnits.data();
        m_searchStart = m_attemptStart = start;
        for (std::int32_t s = start;;) {
            const std::int32_t from = s;
            s = findWordStart(m_text, s, m_length, first, m_program.firstAscii, m_program.wordCharacters);
            skipped(from, s);
            if (s >= m_length)
                return false;
            m_attemptStart = s;
            if (run(s, 1)) {
                out.assign(m_captures.begin(), m_captures.end());
                return true;
            }
            ++s; // a word start is never inside a pair: its unit is a word character
        }
    }

    std::int32_t lineEnd(std::int32_t pos) const { return findLineTerminator(m_text, pos, m_length); }

    // Where a run of characters a (not folding) class accepts ends.
    std::int32_t classRunEnd(const Instruction &in, std::int32_t pos) const
    {
        const size_t index = static_cast<size_t>(in.a);
        const CharSet &set = m_program.classes[index].set;
        for (;;) {
            pos = findRunEnd(m_text, pos, m_length, set, in.negative, m_program.classAscii[index],
                             m_program.unicode);
            if (!m_program.unicode || pos >= m_length || !QChar::isSurrogate(m_text[pos]))
                return pos;
            // A pair, or a lone surrogate, read as one character.
            std::int32_t next = pos;
            char32_t c;
            read(next, false, c);
            if (set.contains(c) == in.negative)
                return pos;
            pos = next;
        }
    }

    // The position after `count` characters from `from`, or -1 when [from,
    // to) holds fewer. `to` ends a character.
    std::int32_t afterCharacters(std::int32_t from, std::int32_t to, std::int32_t count) const
    {
        if (!m_program.unicode)
            return to - from >= count ? from + count : -1;
        for (; count > 0; --count) {
            if (from >= to)
                return -1;
            from += QChar::isHighSurrogate(m_text[from]) && from + 1 < to &&
                            QChar::isLowSurrogate(m_text[from + 1])
                        ? 2
                        : 1;
        }
        return from;
    }

    // Whether [from, to) holds the program's line literals in order.
    bool lineHoldsLiterals(std::int32_t from, std::int32_t to) const
    {
        for (const std::u16string &literal : m_program.lineLiterals) {
            const std::int32_t at = findLiteral(m_text, from, to, literal);
            if (at < 0)
                return false;
            from = at + static_cast<std::int32_t>(literal.size());
        }
        return true;
    }

    // A scan passed [from, to) without a possible start: that work counts
    // towards the budget, and so does the ground it covered.
    void skipped(std::int32_t from, std::int32_t to)
    {
        m_attemptStart = to;
        poll(static_cast<std::uint32_t>(to - from) / 64);
    }

    void poll(std::uint32_t steps)
    {
        m_steps += steps;
        if (m_steps >= pollInterval) {
            m_spent += m_steps;
            m_steps = 0;
            if (m_stop && m_stop->shouldStop())
                throw RegexStopped();
            if (m_mayHandOver &&
                m_spent > handOverBaseSteps + handOverStepsPerUnit * (m_attemptStart - m_searchStart))
                throw HandOver();
        }
    }

    void push(Entry kind, std::int32_t pc, std::int32_t pos, std::int32_t extra = 0)
    {
        if (m_stack.size() >= maxStackEntries)
            throw ToolException(QStringLiteral("The pattern needs too much memory to match this text."));
        m_stack.push_back({kind, pc, pos, extra});
        m_choicePoints += isUndo(kind) ? 0 : 1;
    }

    void pop()
    {
        m_choicePoints -= isUndo(m_stack.back().kind) ? 0 : 1;
        m_stack.pop_back();
    }

    static bool isUndo(Entry kind) { return kind == Entry::undoCapture || kind == Entry::undoRegister; }

    // Without a choice point on the stack a failure ends the attempt, and the
    // next attempt starts afresh: an undo record would never be read.
    void setCapture(std::int32_t slot, std::int32_t value)
    {
        if (m_choicePoints)
            push(Entry::undoCapture, slot, m_captures[static_cast<size_t>(slot)]);
        m_captures[static_cast<size_t>(slot)] = value;
    }

    void setRegister(std::int32_t reg, std::int32_t value)
    {
        if (m_choicePoints)
            push(Entry::undoRegister, reg, m_registers[static_cast<size_t>(reg)]);
        m_registers[static_cast<size_t>(reg)] = value;
    }

    // Reads one character at pos in the given direction; false at the edge.
    bool read(std::int32_t &pos, bool backward, char32_t &c) const
    {
        if (!backward) {
            if (pos >= m_length)
                return false;
            c = m_text[pos++];
            if (m_program.unicode && QChar::isHighSurrogate(static_cast<char16_t>(c)) && pos < m_length &&
                QChar::isLowSurrogate(m_text[pos]))
                c = QChar::surrogateToUcs4(char16_t(c), char16_t(m_text[pos++]));
            return true;
        }
        if (pos <= 0)
            return false;
        c = m_text[--pos];
        if (m_program.unicode && QChar::isLowSurrogate(static_cast<char16_t>(c)) && pos > 0 &&
            QChar::isHighSurrogate(m_text[pos - 1]))
            c = QChar::surrogateToUcs4(char16_t(m_text[--pos]), char16_t(c));
        return true;
    }

    bool matchOne(const Instruction &in, std::int32_t &pos) const
    {
        char32_t c;
        if (!read(pos, in.backward, c))
            return false;
        return acceptsCharacter(m_program, in, c);
    }

    static bool isListed(const Instruction &in, char16_t unit)
    {
        return unit == in.units[0] || unit == in.units[1] || unit == in.units[2] || unit == in.units[3];
    }

    bool unitListedAt(const Instruction &in, std::int32_t pos) const
    {
        return pos < m_length && isListed(in, m_text[pos]);
    }

    bool isWordAt(std::int32_t pos, bool other = false) const
    {
        const CharSet &word = other ? m_program.otherWordCharacters : m_program.wordCharacters;
        return pos >= 0 && pos < m_length && word.contains(m_text[pos]);
    }

    bool assertion(AssertionKind kind, std::int32_t pos, bool otherWords = false) const
    {
        switch (kind) {
        case AssertionKind::inputStart:
            return pos == 0;
        case AssertionKind::inputEnd:
            return pos == m_length;
        case AssertionKind::lineStart:
            return pos == 0 || isLineTerminator(m_text[pos - 1]);
        case AssertionKind::lineEnd:
            return pos == m_length || isLineTerminator(m_text[pos]);
        case AssertionKind::wordBoundary:
            return isWordAt(pos - 1, otherWords) != isWordAt(pos, otherWords);
        case AssertionKind::notWordBoundary:
            return isWordAt(pos - 1, otherWords) == isWordAt(pos, otherWords);
        }
        return false;
    }

    bool backReference(const Instruction &in, std::int32_t &pos) const
    {
        std::int32_t capture = in.a;
        if (in.b > 0) // a name several groups share: the one that took part
            for (int candidate : m_program.sameNameCaptures[static_cast<size_t>(in.b) - 1])
                if (m_captures[static_cast<size_t>(candidate) * 2] >= 0) {
                    capture = candidate;
                    break;
                }
        const std::int32_t start = m_captures[static_cast<size_t>(capture) * 2];
        const std::int32_t end = m_captures[static_cast<size_t>(capture) * 2 + 1];
        if (start < 0 || end < 0)
            return true; // a group that did not take part matches the empty string
        const std::int32_t length = end - start;
        const std::int32_t from = in.backward ? pos - length : pos;
        if (from < 0 || from + length > m_length)
            return false;
        if (!in.c) {
            for (std::int32_t i = 0; i < length; ++i)
                if (m_text[start + i] != m_text[from + i])
                    return false;
        } else {
            std::int32_t a = start, b = from;
            while (a < end) {
                char32_t ca, cb;
                readBounded(a, end, ca);
                readBounded(b, from + length, cb);
                if (canonicalize(ca, m_program.unicode) != canonicalize(cb, m_program.unicode))
                    return false;
            }
            if (b != from + length)
                return false;
        }
        pos = in.backward ? from : from + length;
        return true;
    }

    void readBounded(std::int32_t &pos, std::int32_t limit, char32_t &c) const
    {
        c = m_text[pos++];
        if (m_program.unicode && QChar::isHighSurrogate(static_cast<char16_t>(c)) && pos < limit &&
            QChar::isLowSurrogate(m_text[pos]))
            c = QChar::surrogateToUcs4(char16_t(c), char16_t(m_text[pos++]));
    }

    // Steps one character back toward where a repeat began (the reverse of read).
    std::int32_t unread(std::int32_t pos, bool backward) const
    {
        char32_t c;
        read(pos, !backward, c);
        return pos;
    }

    // One attempt at `start`, beginning with instruction `pc` (past an
    // opening assertion the caller has already checked).
    bool run(std::int32_t start, std::int32_t pc)
    {
        for (std::int32_t &capture : m_captures) // a few entries: cheaper than a call to memset
            capture = -1;
        m_stack.clear();
        m_choicePoints = 0;
        m_leadingRunEnd = start;
        const std::vector<Instruction> &code = m_program.code;
        std::int32_t pos = start;
        for (;;) {
            if (++m_steps >= pollInterval)
                poll(0);
            const Instruction &in = code[static_cast<size_t>(pc)];
            switch (in.op) {
            case Op::character:
            case Op::characterFold:
                if (in.unitCount) { // one unit, compared without decoding or folding
                    if (in.backward ? pos <= 0 || !isListed(in, m_text[pos - 1]) : !unitListedAt(in, pos))
                        goto backtrack;
                    pos += in.backward ? -1 : 1;
                    ++pc;
                    continue;
                }
                if (!matchOne(in, pos))
                    goto backtrack;
                ++pc;
                continue;
            case Op::characterClass:
            case Op::characterClassFold:
            case Op::any:
            case Op::anyIncludingNewline:
                if (!matchOne(in, pos))
                    goto backtrack;
                ++pc;
                continue;
            case Op::assertion:
                if (!assertion(in.assertion, pos, in.a != 0))
                    goto backtrack;
                ++pc;
                continue;
            case Op::split:
                if (in.unitCount && !unitListedAt(in, pos)) { // the first branch cannot match here
                    pc = in.b;
                    continue;
                }
                push(Entry::choice, in.b, pos);
                pc = in.a;
                continue;
            case Op::jump:
                pc = in.a;
                continue;
            case Op::groupOpen:
                setRegister(in.b, pos);
                ++pc;
                continue;
            case Op::groupClose: {
                const std::int32_t opened = m_registers[static_cast<size_t>(in.b)];
                setCapture(in.a * 2, in.backward ? pos : opened);
                setCapture(in.a * 2 + 1, in.backward ? opened : pos);
                ++pc;
                continue;
            }
            case Op::clearCaptures:
                for (std::int32_t slot = in.a * 2; slot < in.b * 2; ++slot)
                    if (m_captures[static_cast<size_t>(slot)] >= 0)
                        setCapture(slot, -1);
                ++pc;
                continue;
            case Op::backReference:
                if (!backReference(in, pos))
                    goto backtrack;
                ++pc;
                continue;
            case Op::repeatOne: {
                const Instruction &one = code[static_cast<size_t>(pc) + 1];
                std::int32_t count = 0;
                if (in.greedy && in.b < 0 && !one.backward &&
                    (one.op == Op::characterClass || one.op == Op::any)) {
                    // A tight scan for the whole run, then the minimum
                    // checked against it.
                    const std::int32_t begin = pos;
                    pos = one.op == Op::any ? lineEnd(pos) : classRunEnd(one, pos);
                    count = pos - begin;
                    const std::int32_t minimumEnd = afterCharacters(begin, pos, in.a);
                    if (minimumEnd < 0 || !finishGreedyRun(in, pc, pos, minimumEnd, count))
                        goto backtrack;
                    pc += 2;
                    continue;
                }
                while (count < in.a) {
                    if (!matchOne(one, pos))
                        goto backtrack;
                    ++count;
                }
                if (!in.greedy) {
                    if (in.b < 0 || count < in.b)
                        push(Entry::lazyRepeat, pc, pos, count);
                    pc += 2;
                    continue;
                }
                const std::int32_t minimumEnd = pos;
                std::int32_t probe = pos;
                while ((in.b < 0 || count < in.b) && matchOne(one, probe)) {
                    pos = probe;
                    ++count;
                }
                if (!finishGreedyRun(in, pc, pos, minimumEnd, count))
                    goto backtrack;
                pc += 2;
                continue;
            }
            case Op::loopInit:
                setRegister(in.a, 0);
                ++pc;
                continue;
            case Op::loopHead: {
                const std::int32_t count = in.a >= 0 ? m_registers[static_cast<size_t>(in.a)] : in.b;
                if (count < in.b) {
                    ++pc;
                } else if (in.c >= 0 && count >= in.c) {
                    pc = in.d;
                } else if (in.greedy) {
                    push(Entry::choice, in.d, pos);
                    ++pc;
                } else {
                    push(Entry::choice, pc + 1, pos);
                    pc = in.d;
                }
                continue;
            }
            case Op::loopBody:
                setRegister(in.a, pos);
                ++pc;
                continue;
            case Op::loopTail: {
                const std::int32_t count = in.a >= 0 ? m_registers[static_cast<size_t>(in.a)] : in.c;
                if (in.b >= 0 && count >= in.c && pos == m_registers[static_cast<size_t>(in.b)])
                    goto backtrack; // an empty iteration past the minimum ends nothing new
                if (in.a >= 0)
                    setRegister(in.a, count + 1);
                pc = in.d;
                continue;
            }
            case Op::lookStart:
                push(Entry::lookMarker, in.d, pos, in.negative ? 1 : 0);
                setRegister(in.a, static_cast<std::int32_t>(m_stack.size()) - 1); // the marker's index
                ++pc;
                continue;
            case Op::lookEnd: {
                const size_t marker = static_cast<size_t>(m_registers[static_cast<size_t>(in.a)]);
                const std::int32_t lookPos = m_stack[marker].pos;
                if (in.negative) {
                    unwindTo(marker);
                    goto backtrack;
                }
                // The lookaround is atomic: drop its choice points, keep its undo records.
                size_t kept = marker;
                for (size_t i = marker; i < m_stack.size(); ++i) {
                    if (isUndo(m_stack[i].kind))
                        m_stack[kept++] = m_stack[i];
                    else
                        --m_choicePoints;
                }
                m_stack.resize(kept);
                pos = lookPos;
                ++pc;
                continue;
            }
            case Op::match:
                m_captures[0] = start;
                m_captures[1] = pos;
                return true;
            }
        backtrack:
            if (!backtrack(pc, pos))
                return false;
        }
    }

    // After a greedy repeat read its run up to `pos`: leaves a choice point
    // to give characters back, or fails when the unit that must follow is
    // missing and no character can be given back usefully.
    bool finishGreedyRun(const Instruction &in, std::int32_t pc, std::int32_t pos, std::int32_t minimumEnd,
                         std::int32_t count)
    {
        poll(static_cast<std::uint32_t>(count) / 16);
        if (pc == 0)
            m_leadingRunEnd = pos;
        if (in.nextUnitEndsRun) {
            // Every unit inside the run is accepted by the repeat, so none of
            // them is the unit that must come next.
            return pos < m_length && m_text[pos] == in.nextUnit;
        }
        if (pos != minimumEnd)
            push(Entry::greedyRepeat, pc, pos, minimumEnd);
        return true;
    }

    // Undoes the stack down to and including `marker`.
    void unwindTo(size_t marker)
    {
        while (m_stack.size() > marker) {
            const StackEntry &e = m_stack.back();
            if (e.kind == Entry::undoCapture)
                m_captures[static_cast<size_t>(e.pc)] = e.pos;
            else if (e.kind == Entry::undoRegister)
                m_registers[static_cast<size_t>(e.pc)] = e.pos;
            pop();
        }
    }

    bool backtrack(std::int32_t &pc, std::int32_t &pos)
    {
        while (!m_stack.empty()) {
            StackEntry &e = m_stack.back();
            switch (e.kind) {
            case Entry::undoCapture:
                m_captures[static_cast<size_t>(e.pc)] = e.pos;
                break;
            case Entry::undoRegister:
                m_registers[static_cast<size_t>(e.pc)] = e.pos;
                break;
            case Entry::choice:
                pc = e.pc;
                pos = e.pos;
                pop();
                return true;
            case Entry::lookMarker:
                if (e.extra) { // the negative lookaround's body failed: it succeeds
                    pc = e.pc;
                    pos = e.pos;
                    pop();
                    return true;
                }
                break;
            case Entry::greedyRepeat: {
                const Instruction &in = m_program.code[static_cast<size_t>(e.pc)];
                std::int32_t p = e.pos;
                std::uint32_t skipped = 0;
                bool found = false;
                for (;;) {
                    p = unread(p, in.backward);
                    if (in.nextUnit < 0 || (p < m_length && m_text[p] == in.nextUnit)) {
                        found = true;
                        break;
                    }
                    ++skipped;
                    if (p == e.extra)
                        break;
                }
                poll(skipped / 16);
                if (!found)
                    break; // no position left where the rest could match
                pc = e.pc + 2;
                pos = p;
                if (pos == e.extra)
                    pop();
                else
                    e.pos = pos;
                return true;
            }
            case Entry::lazyRepeat: {
                const Instruction &in = m_program.code[static_cast<size_t>(e.pc)];
                std::int32_t probe = e.pos;
                if (!matchOne(m_program.code[static_cast<size_t>(e.pc) + 1], probe))
                    break;
                pc = e.pc + 2;
                pos = probe;
                ++e.extra;
                e.pos = probe;
                if (in.b >= 0 && e.extra >= in.b)
                    pop();
                return true;
            }
            }
            pop();
        }
        return false;
    }

    const Program &m_program;
    const char16_t *m_text;
    std::int32_t m_length;
    const RegexStopFlag *m_stop;
    bool m_mayHandOver;
    std::uint32_t m_steps = 0;
    std::int64_t m_spent = 0;
    std::int32_t m_searchStart = 0;
    std::int32_t m_attemptStart = 0;
    std::int32_t m_checkedLineEnd = -1; // the end of the last line known to hold the literals
    std::int32_t m_choicePoints = 0;    // stack entries that are not undo records
    std::int32_t m_leadingRunEnd = 0;   // where the leading repeat's run ended in the last attempt
    std::vector<StackEntry> &m_stack;
    std::vector<std::int32_t> &m_captures;
    std::vector<std::int32_t> &m_registers;
};

} // namespace

bool findMatch(const Program &program, QStringView text, qsizetype start, std::vector<qsizetype> &captures,
               const RegexStopFlag *stop, MatcherChoice choice, bool *usedLinear)
{
    if (text.size() > std::numeric_limits<std::int32_t>::max() - 1)
        throw ToolException(QStringLiteral("The text is too long to search."));
    if (usedLinear)
        *usedLinear = false;
    // The matchers look at the flag every few thousand steps; a search the
    // shortcuts finish sooner must still honour a flag raised before it.
    if (stop && stop->shouldStop())
        throw RegexStopped();
    if (start < 0 || start > text.size())
        return false;
    const bool linear = program.linear.has_value();
    if (linear && choice == MatcherChoice::linear) {
        if (usedLinear)
            *usedLinear = true;
        return findMatchLinear(program, text, start, captures, stop);
    }
    std::int32_t handOverAt = -1;
    {
        struct ReleaseOnExit
        {
            ~ReleaseOnExit() { releaseLargeStack(); }
        } release;
        Matcher matcher(program, text, stop, linear && choice == MatcherChoice::automatic);
        try {
            return matcher.find(static_cast<std::int32_t>(start), captures);
        } catch (const HandOver &) {
            handOverAt = matcher.attemptStart();
        }
    }
    if (usedLinear)
        *usedLinear = true;
    return findMatchLinear(program, text, handOverAt, captures, stop);
}

} // namespace dexaro::ecma
