/*
 * Answers whether a match exists from a given position on, without finding where it lies or what
 * it captures. anyMatchFrom() builds an Automaton whose run() reads the text once and looks up the
 * next state for the character at hand. Where the tables have no entry yet, transition() computes
 * it: closure() follows the instructions that consume nothing, the character is tested against
 * those that wait, and intern() turns the resulting set into a state number. Past the state limit
 * run() gives up with an empty result.
 */
#include "core/regex/MatchFilter.h"

#include "core/regex/EcmaRegex.h"
#include "core/regex/UnicodeData.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <map>

namespace dexaro::ecma {
namespace {

// Bounds the memory: the narrow table of a state takes 256 * 4 = 1024 bytes, so 2000 states need
// about 2 MB for these tables.
constexpr int maxStates = 2000;
constexpr std::uint32_t pollInterval = 1 << 16;

// What the unit beside a position is, as far as assertions care.
enum Kind : std::uint8_t { edge, lineTerminator, word, other };

// State numbers are indexes from 0 upwards, so negative values are free for these two marks.
constexpr std::int32_t unknown = -2;
constexpr std::int32_t matchFound = -1;

// A state is the set of instructions the surviving paths wait at right after
// a character (where no loop bit is set), plus the kind of that character.
// The start instruction joins every step, which makes the search unanchored.
class Automaton
{
public:
    explicit Automaton(const Program &program)
        : m_program(program)
        , m_linear(*program.linear)
        , m_seen(static_cast<size_t>(m_linear.stateCount), 0)
    {}

    // Gives true or false when decided and nothing when the automaton outgrew its limit. Throws
    // RegexStopped if the flag is raised.
    std::optional<bool> run(const char16_t *text, std::int32_t length, std::int32_t start,
                            const RegexStopFlag *stop)
    {
        // No path is waiting yet, but the unit before `start` still matters to lookbehind-like
        // tests such as \b, so its kind goes into the first state.
        std::int32_t state = intern({}, start > 0 ? kindOfUnit(text[start - 1]) : edge);
        std::uint32_t steps = 0;
        for (std::int32_t pos = start; pos < length;) {
            char32_t c = text[pos];
            std::int32_t width = 1;
            if (m_program.unicode && QChar::isHighSurrogate(c) && pos + 1 < length &&
                QChar::isLowSurrogate(text[pos + 1])) {
                c = QChar::surrogateToUcs4(char16_t(c), char16_t(text[pos + 1]));
                width = 2;
            }
            std::int32_t next;
            if (c < 256) {
                next = m_states[static_cast<size_t>(state)].narrow[c];
                if (next == unknown) {
                    next = transition(state, c);
                    // Indexed afresh rather than through a reference kept from above, because
                    // transition() may grow m_states and move its elements.
                    m_states[static_cast<size_t>(state)].narrow[c] = next;
                }
            } else {
                // Code points fit in 21 bits, so state and character cannot overlap: state 3 with
                // U+20AC gives 3 * 2097152 + 8364 = 6299820.
                const auto key = (static_cast<std::uint64_t>(state) << 21) | c;
                const auto it = m_wide.constFind(key);
                if (it != m_wide.constEnd()) {
                    next = *it;
                } else {
                    next = transition(state, c);
                    m_wide.insert(key, next);
                }
            }
            // This match ends before the character just looked up, since transition() checks for
            // the end of the pattern before it consumes anything.
            if (next == matchFound)
                return true;
            if (static_cast<int>(m_states.size()) > maxStates)
                return std::nullopt;
            state = next;
            pos += width;
            if (++steps >= pollInterval) {
                steps = 0;
                if (stop && stop->shouldStop())
                    throw RegexStopped();
            }
        }
        // The last position has no character to trigger a transition, so matches that end there
        // are found here, with the edge as the next unit. A search starting at the end of the text
        // comes straight to this point.
        std::vector<std::int32_t> waiting;
        return closure(state, edge, waiting);
    }

private:
    // `waiting` is sorted and free of duplicates, and `narrow` maps characters below 256 to a
    // state number, matchFound or unknown.
    struct State
    {
        std::vector<std::int32_t> waiting;
        Kind previous;
        std::array<std::int32_t, 256> narrow;
    };

    Kind kindOfUnit(char32_t unit) const
    {
        if (isLineTerminator(unit))
            return lineTerminator;
        return m_program.wordCharacters.contains(unit) ? word : other;
    }

    // Returns the number of the state for this set and kind, adding it if new. The kind is part of
    // the key because assertions can make the same set go on differently after a word character
    // than after a line terminator.
    std::int32_t intern(std::vector<std::int32_t> waiting, Kind previous)
    {
        // The key takes its own copy, as `waiting` is moved into the state below.
        auto key = std::make_pair(waiting, previous);
        const auto it = m_index.find(key);
        if (it != m_index.end())
            return it->second;
        const auto id = static_cast<std::int32_t>(m_states.size());
        State state{std::move(waiting), previous, {}};
        state.narrow.fill(unknown);
        m_states.push_back(std::move(state));
        m_index.emplace(std::move(key), id);
        return id;
    }

    std::int32_t transition(std::int32_t from, char32_t c)
    {
        // The unit after the position is c itself, or the lead of its pair;
        // the unit before the next position is c, or the pair's trail.
        const char32_t lead = c < 0x10000 ? c : 0xD800 + ((c - 0x10000) >> 10);
        // For U+1F600 the offset is 0xF600, which gives the lead 0xD83D and the trail 0xDE00.
        const char32_t trail = c < 0x10000 ? c : 0xDC00 + ((c - 0x10000) & 0x3FF);
        std::vector<std::int32_t> waiting;
        if (closure(from, kindOfUnit(lead), waiting))
            return matchFound;
        std::vector<std::int32_t> after;
        for (std::int32_t pc : waiting)
            if (acceptsCharacter(m_program, m_linear.code[static_cast<size_t>(pc)], c))
                after.push_back(pc + 1);
        // Equal sets must give equal keys, or the automaton would grow needlessly. One instruction
        // can be collected twice under different loop bits; {7, 3, 7} becomes {3, 7}.
        std::ranges::sort(after);
        after.erase(std::unique(after.begin(), after.end()), after.end());
        return intern(std::move(after), kindOfUnit(trail));
    }

    // Needs just the kinds on both sides, not the position. `previous` is edge only in the first
    // state of a search from 0, so inputStart holds nowhere else.
    bool assertion(AssertionKind kind, Kind previous, Kind next) const
    {
        switch (kind) {
        case AssertionKind::inputStart:
            return previous == edge;
        case AssertionKind::inputEnd:
            return next == edge;
        case AssertionKind::lineStart:
            return previous == edge || previous == lineTerminator;
        case AssertionKind::lineEnd:
            return next == edge || next == lineTerminator;
        case AssertionKind::wordBoundary:
            return (previous == word) != (next == word);
        case AssertionKind::notWordBoundary:
            return (previous == word) == (next == word);
        }
        return false;
    }

    // The loop bits belong to the number because a path with a bit set can die at a loopTail that
    // the same instruction without it passes.
    std::int32_t stateOf(std::int32_t pc, std::uint64_t loops) const
    {
        std::uint64_t enclosing = m_linear.enclosingLoops[static_cast<size_t>(pc)];
        std::int32_t state = m_linear.stateBase[static_cast<size_t>(pc)];
        for (int index = 0; enclosing; ++index, enclosing &= enclosing - 1)
            if ((loops >> std::countr_zero(enclosing)) & 1)
                state += 1 << index;
        return state;
    }

    // Follows the paths that consume nothing from the state's instructions
    // and from the start; collects the instructions that wait for a character
    // and tells whether one reached the end of the pattern.
    bool closure(std::int32_t from, Kind next, std::vector<std::int32_t> &waiting)
    {
        // Stays valid throughout, since closure() adds no states.
        const State &state = m_states[static_cast<size_t>(from)];
        ++m_generation;
        m_stack.clear();
        // Instruction 0 is followed at this position too, so a match may begin here as well as
        // continue.
        m_stack.emplace_back(0, 0);
        for (auto it = state.waiting.rbegin(); it != state.waiting.rend(); ++it)
            m_stack.emplace_back(*it, 0);
        bool matched = false;
        while (!m_stack.empty()) {
            auto [pc, loops] = m_stack.back();
            m_stack.pop_back();
            for (;;) {
                std::uint32_t &seen = m_seen[static_cast<size_t>(stateOf(pc, loops))];
                if (seen == m_generation)
                    break;
                seen = m_generation;
                const Instruction &in = m_linear.code[static_cast<size_t>(pc)];
                if (in.op == Op::jump) {
                    pc = in.a;
                } else if (in.op == Op::split) {
                    m_stack.emplace_back(in.b, loops);
                    pc = in.a;
                } else if (in.op == Op::groupOpen || in.op == Op::groupClose || in.op == Op::clearCaptures) {
                    ++pc;
                } else if (in.op == Op::assertion) {
                    // A failed assertion leaves the inner loop and thereby drops this path; the
                    // others on the stack go on.
                    if (!assertion(in.assertion, state.previous, next))
                        break;
                    ++pc;
                } else if (in.op == Op::loopBody) {
                    loops |= std::uint64_t(1) << in.a;
                    ++pc;
                } else if (in.op == Op::loopTail) {
                    // The iteration consumed nothing, so the path is dropped, as in the linear
                    // matcher.
                    if (in.b >= 0 && ((loops >> in.b) & 1))
                        break;
                    pc = in.d;
                } else if (in.op == Op::match) {
                    // Ends this path but not the walk, so `waiting` is still completed;
                    // transition() ignores it when a match was found.
                    matched = true;
                    break;
                } else {
                    waiting.push_back(pc);
                    break;
                }
            }
        }
        return matched;
    }

    const Program &m_program;
    const LinearProgram &m_linear;
    std::vector<State> m_states;
    // Leads from a set and kind back to the index in m_states.
    std::map<std::pair<std::vector<std::int32_t>, Kind>, std::int32_t> m_index;
    QHash<std::uint64_t, std::int32_t> m_wide; // transitions on characters from U+0100
    std::vector<std::uint32_t> m_seen;
    // Raised at the start of closure(), which makes old marks in m_seen stale without clearing
    // them.
    std::uint32_t m_generation = 0;
    std::vector<std::pair<std::int32_t, std::uint64_t>> m_stack;
};

} // namespace

std::optional<bool> anyMatchFrom(const Program &program, QStringView text, qsizetype start,
                                 const RegexStopFlag *stop)
{
    // Without linear code, or with a start outside the text, the question stays undecided rather
    // than answered with false.
    if (!program.linear || start < 0 || start > text.size())
        return std::nullopt;
    Automaton automaton(program);
    // The length is narrowed to 32 bits, so the caller has to rule out longer texts, as
    // findMatchLinear() does before it calls.
    return automaton.run(text.utf16(), static_cast<std::int32_t>(text.size()),
                         static_cast<std::int32_t>(start), stop);
}

} // namespace dexaro::ecma
