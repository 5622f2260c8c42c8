/*
 * Finds the first match by moving a set of paths through the program's linear code one character
 * at a time, without going back in the text. findMatchLinear() first asks anyMatchFrom() whether a
 * match exists, then lets LinearMatcher::find() work out the captures. While no path is alive,
 * nextCandidate() picks the next start; addThread() follows jumps, splits and assertions up to the
 * instructions that wait for a character. The two thread lists swap roles after a step, and
 * m_generation ties the marks in m_seen to one position. Scans and steps both feed poll(), which
 * ends a stopped search with RegexStopped.
 */
#include "core/regex/LinearMatcher.h"

#include "core/regex/EcmaRegex.h"
#include "core/regex/MatchFilter.h"
#include "core/regex/UnicodeData.h"
#include "core/regex/UnitScan.h"

#include <bit>
#include <cstring>
#include <limits>

namespace dexaro::ecma {
namespace {

// Steps between two looks at the stop flag; a step is about one thread moved over a character, or
// 64 units passed by a scan.
constexpr std::uint32_t pollInterval = 4096;

// A simulation of all paths at once, in the order backtracking would try
// them: the thread lists keep that priority, and of the paths that reach the
// same state at the same position only the first survives, since every later
// one would go on exactly like it. A match cuts off the paths after it.
class LinearMatcher
{
public:
    // `program.linear` must hold a value, since it is dereferenced here. Program, text and stop
    // flag are not copied and have to outlive the matcher.
    LinearMatcher(const Program &program, QStringView text, const RegexStopFlag *stop)
        : m_program(program)
        , m_linear(*program.linear)
        , m_code(m_linear.code.data())
        , m_text(text.utf16())
        , m_length(static_cast<std::int32_t>(text.size()))
        , m_stop(stop)
        , m_captureSlots((program.captureCount + 1) * 2)
        , m_slotCount(m_captureSlots + m_linear.registerCount)
        , m_seen(static_cast<size_t>(m_linear.stateCount), 0)
        , m_work(static_cast<size_t>(m_slotCount), -1)
    {}

    // `out` is written only once a match is reached and then holds start and end pairs, with -1
    // for groups that took no part. The lists are not emptied on entry, so a matcher serves one
    // call.
    bool find(std::int32_t start, std::vector<qsizetype> &out)
    {
        std::int32_t pos = start;
        bool matched = false;
        ThreadList *current = &m_lists[0];
        ThreadList *next = &m_lists[1];
        ++m_generation;
        for (;;) {
            // Once a match is known, a new start would lie to the right of it and could not win.
            if (!matched) {
                if (current->threads.empty()) {
                    pos = nextCandidate(pos, start);
                    if (pos < 0)
                        break;
                    // The position may have jumped, and marks made for the old one must not block
                    // paths here.
                    ++m_generation;
                }
                if (!(m_program.anchoredAtStart && pos > 0)) {
                    std::fill(m_work.begin(), m_work.end(), -1);
                    m_work[0] = pos;
                    // If older threads are alive, the generation is still the one they were added
                    // under, so the new start loses the states they already hold. Adding it last
                    // gives it the lowest priority, which keeps the leftmost match in front.
                    addThread(*current, 0, pos, 0);
                }
            }
            if (current->threads.empty()) {
                // The start path can die at once, for example on a failed assertion. The search
                // then moves on by one character, taking a surrogate pair as a whole in unicode
                // mode.
                if (matched || pos >= m_length)
                    break;
                pos += m_program.unicode && QChar::isHighSurrogate(m_text[pos]) && pos + 1 < m_length &&
                               QChar::isLowSurrogate(m_text[pos + 1])
                           ? 2
                           : 1;
                ++m_generation;
                continue;
            }
            // At the end of the text the width stays 0: a thread at a match instruction still
            // counts below, while one waiting for a character dies.
            char32_t c = 0;
            std::int32_t width = 0;
            if (pos < m_length) {
                c = m_text[pos];
                width = 1;
                if (m_program.unicode && QChar::isHighSurrogate(static_cast<char16_t>(c)) &&
                    pos + 1 < m_length && QChar::isLowSurrogate(m_text[pos + 1])) {
                    c = QChar::surrogateToUcs4(char16_t(c), char16_t(m_text[pos + 1]));
                    width = 2;
                }
            }
            next->clear();
            ++m_generation;
            const size_t count = current->threads.size();
            for (size_t i = 0; i < count; ++i) {
                const Thread &thread = current->threads[i];
                const Instruction &in = m_code[thread.pc];
                // Points into `current`, so nothing may be appended to that list during this loop;
                // addThread() below fills `next`.
                const std::int32_t *values = current->values.data() + i * static_cast<size_t>(m_slotCount);
                if (in.op == Op::match) {
                    // Threads ahead of this one already have their continuations in `next` and may
                    // overwrite this result later. With the repeating branch first, a+ on "aaa"
                    // records the ends 1, 2 and finally 3. The registers behind the capture slots
                    // are left out.
                    out.assign(values, values + m_captureSlots);
                    out[1] = pos;
                    matched = true;
                    break; // every later thread has lower priority
                }
                if (width > 0 && acceptsCharacter(m_program, in, c)) {
                    std::memcpy(m_work.data(), values,
                                static_cast<size_t>(m_slotCount) * sizeof(std::int32_t));
                    // The loop bits restart at 0: a character was just consumed, so no open
                    // iteration is empty any more.
                    addThread(*next, thread.pc + 1, pos + width, 0);
                }
            }
            poll(static_cast<std::uint32_t>(count) + 1);
            std::swap(current, next);
            if (width == 0)
                break;
            pos += width;
        }
        return matched;
    }

private:
    struct Thread
    {
        std::int32_t pc;
        std::uint64_t loops; // loop bits of iterations begun at this position
    };
    // Threads are ordered from highest to lowest priority, and thread i owns the slice of `values`
    // that begins at i * m_slotCount. With 9 slots, thread 2 owns entries 18 to 26.
    struct ThreadList
    {
        std::vector<Thread> threads;
        std::vector<std::int32_t> values; // m_slotCount per thread
        void clear()
        {
            threads.clear();
            values.clear();
        }
    };
    // Either an instruction still to visit or a slot to restore once every
    // path below the change was visited.
    struct Frame
    {
        std::int32_t pc; // -1: restore
        std::int32_t slot;
        std::int32_t value;
        std::uint64_t loops;
    };

    // Numbers the pair of instruction and loop bits for m_seen, packing the bits of the enclosing
    // loops and ignoring the rest. With enclosing loops 1 and 3 (binary 1010) and only bit 3 set,
    // the result is the base plus 2.
    std::int32_t stateOf(std::int32_t pc, std::uint64_t loops) const
    {
        std::uint64_t enclosing = m_linear.enclosingLoops[static_cast<size_t>(pc)];
        std::int32_t state = m_linear.stateBase[static_cast<size_t>(pc)];
        for (int index = 0; enclosing; ++index, enclosing &= enclosing - 1)
            if ((loops >> std::countr_zero(enclosing)) & 1)
                state += 1 << index;
        return state;
    }

    // The old value goes on the stack before the write. A branch pushed earlier by a split lies
    // below that record, so it sees the value from before the change.
    void set(std::int32_t slot, std::int32_t value)
    {
        m_stack.push_back({-1, slot, m_work[static_cast<size_t>(slot)], 0});
        m_work[static_cast<size_t>(slot)] = value;
    }

    // Follows every path from `pc` that consumes nothing, in priority order,
    // and appends the threads that wait for a character (or match) to `list`.
    void addThread(ThreadList &list, std::int32_t startPc, std::int32_t pos, std::uint64_t startLoops)
    {
        // m_work holds the values at `startPc` and is the same again on return, because the
        // restore frames are popped before the stack runs empty.
        m_stack.push_back({startPc, 0, 0, startLoops});
        while (!m_stack.empty()) {
            const Frame frame = m_stack.back();
            m_stack.pop_back();
            if (frame.pc < 0) {
                m_work[static_cast<size_t>(frame.slot)] = frame.value;
                continue;
            }
            std::int32_t pc = frame.pc;
            std::uint64_t loops = frame.loops;
            for (;;) {
                // The first path to reach a state keeps it. This also ends cycles of instructions
                // that consume nothing.
                std::uint32_t &seen = m_seen[static_cast<size_t>(stateOf(pc, loops))];
                if (seen == m_generation)
                    break;
                seen = m_generation;
                const Instruction &in = m_code[pc];
                bool alive = true;
                switch (in.op) {
                case Op::jump:
                    pc = in.a;
                    continue;
                case Op::split:
                    // The second branch waits on the stack until everything reachable through the
                    // first was visited, which is what gives the first its priority.
                    m_stack.push_back({in.b, 0, 0, loops});
                    pc = in.a;
                    continue;
                // The opening position goes to a register; the capture pair changes only at the
                // close, so an unfinished group keeps its earlier capture.
                case Op::groupOpen:
                    set(m_captureSlots + in.b, pos);
                    ++pc;
                    continue;
                case Op::groupClose:
                    set(in.a * 2, m_work[static_cast<size_t>(m_captureSlots + in.b)]);
                    set(in.a * 2 + 1, pos);
                    ++pc;
                    continue;
                case Op::clearCaptures:
                    // Covers groups in.a up to but not including in.b. Slots already at -1 are
                    // skipped to save restore frames.
                    for (std::int32_t slot = in.a * 2; slot < in.b * 2; ++slot)
                        if (m_work[static_cast<size_t>(slot)] >= 0)
                            set(slot, -1);
                    ++pc;
                    continue;
                case Op::assertion:
                    alive = assertion(in.assertion, pos);
                    ++pc;
                    break;
                case Op::loopBody:
                    loops |= std::uint64_t(1) << in.a;
                    ++pc;
                    continue;
                case Op::loopTail:
                    // A bit still set means the iteration consumed nothing since its loopBody, so
                    // the path ends here. A negative in.b turns the check off.
                    alive = in.b < 0 || !((loops >> in.b) & 1);
                    pc = in.d;
                    break;
                default: // consumes a character, or matches
                    // A match instruction is stored like a waiting one, so that find() meets it in
                    // priority order.
                    list.threads.push_back({pc, loops});
                    list.values.insert(list.values.end(), m_work.begin(), m_work.end());
                    alive = false;
                    break;
                }
                if (!alive)
                    break;
            }
        }
    }

    // Positions outside the text count as non-word, so a word touching either end of the text has
    // a boundary there.
    bool isWordAt(std::int32_t pos) const
    {
        return pos >= 0 && pos < m_length && m_program.wordCharacters.contains(m_text[pos]);
    }

    bool assertion(AssertionKind kind, std::int32_t pos) const
    {
        switch (kind) {
        case AssertionKind::inputStart:
            return pos == 0;
        case AssertionKind::inputEnd:
            return pos == m_length;
        case AssertionKind::lineStart:
            // The test for 0 has to come first, as it guards the read of the unit before.
            return pos == 0 || isLineTerminator(m_text[pos - 1]);
        case AssertionKind::lineEnd:
            return pos == m_length || isLineTerminator(m_text[pos]);
        case AssertionKind::wordBoundary:
            return isWordAt(pos - 1) != isWordAt(pos);
        case AssertionKind::notWordBoundary:
            return isWordAt(pos - 1) == isWordAt(pos);
        }
        return false;
    }

    // The next position at or after `pos` where a match may start (the
    // backtracking matcher's skipping rules), or -1.
    std::int32_t nextCandidate(std::int32_t pos, std::int32_t start)
    {
        const std::vector<std::uint64_t> &first = m_program.firstUnits;
        for (;;) {
            // `pos` may equal the length, because an empty match can start at the end of the text.
            if (pos > m_length || (m_program.anchoredAtStart && pos > 0))
                return -1;
            const std::int32_t from = pos;
            if (m_program.anchoredAtLineStart && pos > 0 && !isLineTerminator(m_text[pos - 1])) {
                pos = findLineTerminator(m_text, pos, m_length);
                poll(static_cast<std::uint32_t>(pos - from) / 64);
                if (pos >= m_length)
                    return -1;
                ++pos;
                continue;
            }
            // Without a set of first units no position can be ruled out. With one, a match needs a
            // unit to start on, so the end of the text is no candidate.
            if (first.empty())
                return pos;
            pos = findUnitIn(m_text, pos, m_length, first.data(), m_program.firstAscii);
            poll(static_cast<std::uint32_t>(pos - from) / 64);
            if (pos >= m_length)
                return -1;
            // The second half of a pair is not a character start, except at `start` itself: with a
            // pair at 4 and 5, a search from 0 skips 5, but one from 5 tries it.
            if (m_program.unicode && pos > start && QChar::isLowSurrogate(m_text[pos]) &&
                QChar::isHighSurrogate(m_text[pos - 1])) {
                ++pos;
                continue;
            }
            return pos;
        }
    }

    // Without a stop flag this only counts.
    void poll(std::uint32_t steps)
    {
        m_steps += steps;
        if (m_steps >= pollInterval) {
            m_steps = 0;
            if (m_stop && m_stop->shouldStop())
                throw RegexStopped();
        }
    }

    const Program &m_program;
    const LinearProgram &m_linear;
    const Instruction *m_code;
    const char16_t *m_text;
    std::int32_t m_length;
    const RegexStopFlag *m_stop;
    // Two slots for the whole match and two per group: 2 groups give 6, and 3 registers raise
    // m_slotCount to 9. Members are initialized in declaration order, so both counts must stay
    // ahead of m_work.
    std::int32_t m_captureSlots;
    std::int32_t m_slotCount;
    std::uint32_t m_steps = 0;
    // m_seen starts filled with 0, so this has to be raised before the first addThread().
    std::uint32_t m_generation = 0;
    std::vector<std::uint32_t> m_seen; // per state: the generation that last reached it
    std::vector<std::int32_t> m_work;  // the values of the path being followed
    std::vector<Frame> m_stack;
    ThreadList m_lists[2];
};

} // namespace

bool findMatchLinear(const Program &program, QStringView text, qsizetype start,
                     std::vector<qsizetype> &captures, const RegexStopFlag *stop)
{
    if (text.size() > std::numeric_limits<std::int32_t>::max() - 1)
        throw ToolException(QStringLiteral("The text is too long to search."));
    // A start equal to the size is valid, as an empty match may lie there.
    if (start < 0 || start > text.size())
        return false;
    // Most texts where backtracking runs away hold no match at all: the
    // automaton says so far faster than following every path.
    if (anyMatchFrom(program, text, start, stop) == false)
        return false;
    // An empty answer from the filter is not equal to false, so an undecided search comes here
    // just like a positive one.
    LinearMatcher matcher(program, text, stop);
    return matcher.find(static_cast<std::int32_t>(start), captures);
}

} // namespace dexaro::ecma
