/*
 * Turns a parsed pattern into a Program: instructions for the backtracking matcher, hints that
 * narrow where a match can begin, and, for patterns that qualify, a second set of instructions for
 * the linear matcher. compileProgram fills in flags and word sets first, because Compiler reads
 * them. Compiler::compile then copies the classes, generates code by walking the tree, derives the
 * hints from the tree and the finished code, and runs the same generator again for the linear
 * code. The free functions before the class answer questions about the tree and change nothing in
 * it.
 */
#include "core/regex/Program.h"

#include "core/regex/UnicodeData.h"

#include <algorithm>
#include <bit>
#include <set>

namespace dexaro::ecma {
namespace {

bool canMatchEmpty(const Node &node)
{
    switch (node.kind) {
    case Node::Kind::character:
    case Node::Kind::characterClass:
    case Node::Kind::any:
        return false;
    case Node::Kind::sequence:
        for (const auto &child : node.children)
            if (!canMatchEmpty(*child))
                return false;
        return true;
    case Node::Kind::alternation:
        for (const auto &child : node.children)
            if (canMatchEmpty(*child))
                return true;
        return false;
    case Node::Kind::group:
        return canMatchEmpty(*node.children.front());
    case Node::Kind::repeat:
        return node.min == 0 || canMatchEmpty(*node.children.front());
    default:
        return true;
    }
}

bool hasBackReference(const Node &node)
{
    if (node.kind == Node::Kind::backReference)
        return true;
    for (const auto &child : node.children)
        if (hasBackReference(*child))
            return true;
    return false;
}

// Back references and lookarounds need the backtracking matcher.
bool isRegular(const Node &node)
{
    if (node.kind == Node::Kind::backReference || node.kind == Node::Kind::look)
        return false;
    for (const auto &child : node.children)
        if (!isRegular(*child))
            return false;
    return true;
}

// Above these the written-out program costs more than it saves; such
// patterns stay with the backtracking matcher alone.
constexpr long long maxLinearInstructions = 20000;
// Limits the sum, over all linear instructions, of 2 to the power of the checked loops around
// each; the nesting limit below caps one instruction's share at 256.
constexpr int maxLinearStates = 1 << 18;
constexpr int maxCheckedLoopNesting = 8;

// An upper bound of the linear code's size, saturating early.
long long linearSize(const Node &node)
{
    long long size = 0;
    switch (node.kind) {
    case Node::Kind::repeat: {
        // The 4 leaves room for split, loopBody and loopTail, and emitClears adds at most one
        // instruction per capture.
        const long long body =
            linearSize(*node.children.front()) + 4 + (node.lastCapture - node.firstCapture);
        // An open-ended repeat is written out min times plus once for the loop. For /a{2,5}/ the
        // body counts 2 + 4 = 6 and the estimate is 6 * 5 = 30.
        const long long copies = node.max < 0 ? static_cast<long long>(node.min) + 1 : node.max;
        // Cutting off just above the limit keeps nested repeats from overflowing and still fails
        // the caller's comparison.
        return std::min(body * copies, maxLinearInstructions + 1);
    }
    default:
        size = 2 + static_cast<long long>(node.children.size());
        for (const auto &child : node.children)
            size = std::min(size + linearSize(*child), maxLinearInstructions + 1);
        return size;
    }
}

// Captures that every successful match of `node` sets. Clearing them at the
// start of a loop iteration is unobservable unless a back reference could
// read them before they are set again.
std::set<int> alwaysSet(const Node &node)
{
    std::set<int> result;
    switch (node.kind) {
    case Node::Kind::group:
        result = alwaysSet(*node.children.front());
        if (node.capture > 0)
            result.insert(node.capture);
        break;
    case Node::Kind::sequence:
        for (const auto &child : node.children)
            result.merge(alwaysSet(*child));
        break;
    case Node::Kind::repeat:
        // With a minimum of 0 the body may be skipped, so nothing in it is certain to be set.
        if (node.min > 0)
            result = alwaysSet(*node.children.front());
        break;
    case Node::Kind::alternation: {
        // Only one alternative runs, so a capture counts only when every alternative sets it:
        // /(a)|(b)/ guarantees neither.
        result = alwaysSet(*node.children.front());
        for (size_t i = 1; i < node.children.size(); ++i) {
            const std::set<int> other = alwaysSet(*node.children[i]);
            std::erase_if(result, [&other](int capture) { return !other.contains(capture); });
        }
        break;
    }
    default:
        break;
    }
    return result;
}

// Whether every match begins with ^ (read as a line start when `multiline`).
bool isAnchoredAtStart(const Node &node, bool multiline)
{
    switch (node.kind) {
    case Node::Kind::assertion:
        // The tree keeps inputStart even under the m flag; the node's own multiline flag tells the
        // two readings of ^ apart.
        return node.assertion == AssertionKind::inputStart && node.multiline == multiline;
    case Node::Kind::sequence:
        // Only the first child is looked at, and a repeat falls under the default, so /(?:^a)+/
        // counts as unanchored.
        return !node.children.empty() && isAnchoredAtStart(*node.children.front(), multiline);
    case Node::Kind::alternation:
        for (const auto &child : node.children)
            if (!isAnchoredAtStart(*child, multiline))
                return false;
        return true;
    case Node::Kind::group:
        return isAnchoredAtStart(*node.children.front(), multiline);
    default:
        return false;
    }
}

// Whether a \b or \B stands where the i flag differs from the pattern's:
// under u its word characters differ, which only backtracking follows.
bool hasScopedWordBoundary(const Node &node, bool ignoreCase)
{
    // The flag passed down is the whole pattern's, so a nested group is compared with the pattern
    // and not with the group around it.
    if (node.kind == Node::Kind::assertion &&
        (node.assertion == AssertionKind::wordBoundary || node.assertion == AssertionKind::notWordBoundary) &&
        node.ignoreCase != ignoreCase)
        return true;
    for (const auto &child : node.children)
        if (hasScopedWordBoundary(*child, ignoreCase))
            return true;
    return false;
}

bool classHoldsLineTerminator(const ClassData &data)
{
    int held = 0;
    for (char32_t terminator : {U'\n', U'\r', U'\u2028', U'\u2029'})
        held += data.set.contains(terminator) ? 1 : 0;
    // An inverted class excludes line terminators only if its set names all four: [^\n] holds one
    // and still accepts \r.
    return data.inverted ? held < 4 : held > 0;
}

// Whether every character a match consumes is not a line terminator. Back
// references are refused: they may repeat text a lookahead read past a line.
bool staysOnOneLine(const Node &node, const Program &program)
{
    switch (node.kind) {
    case Node::Kind::character:
        return !isLineTerminator(node.character);
    case Node::Kind::characterClass:
        // Reads the program's copy of the classes, so this can run only after compile has filled
        // it.
        return !classHoldsLineTerminator(program.classes[static_cast<size_t>(node.classIndex)]);
    case Node::Kind::any:
        return !node.dotAll;
    case Node::Kind::backReference:
        return false;
    case Node::Kind::look:
        // A lookaround consumes nothing itself, so what its body could read doesn't matter unless
        // a back reference is involved.
        return !hasBackReference(node);
    default:
        for (const auto &child : node.children)
            if (!staysOnOneLine(*child, program))
                return false;
        return true;
    }
}

// The runs of literal characters a match must hold, in order: characters
// matched exactly once, with only zero-width items between them. Anything
// else that consumes ends the current run.
void collectLiterals(const Node &node, std::vector<std::u16string> &literals, bool &open)
{
    // The open flag tells whether the last literal may still grow. For /ab+cd/ the a starts one,
    // the repeat closes it and cd starts another, giving "a" and "cd".
    switch (node.kind) {
    case Node::Kind::character:
        // A case-insensitive character has no single spelling to search for, and a lone surrogate
        // may be half of a pair in the input.
        if (QChar::isSurrogate(node.character) || node.ignoreCase) {
            open = false;
            return;
        }
        if (!open) {
            literals.emplace_back();
            open = true;
        }
        if (node.character < 0x10000) {
            literals.back() += static_cast<char16_t>(node.character);
        } else {
            literals.back() += QChar::highSurrogate(node.character);
            literals.back() += QChar::lowSurrogate(node.character);
        }
        return;
    case Node::Kind::sequence:
        for (const auto &child : node.children)
            collectLiterals(*child, literals, open);
        return;
    case Node::Kind::group:
        collectLiterals(*node.children.front(), literals, open);
        return;
    case Node::Kind::empty:
    case Node::Kind::assertion:
    case Node::Kind::look:
        return;
    case Node::Kind::repeat:
        if (node.min == 1 && node.max == 1) {
            collectLiterals(*node.children.front(), literals, open);
            return;
        }
        // Other counts end the run even when at least one copy is certain, so the b of /ab+/ is
        // not collected.
        open = false;
        return;
    default:
        open = false;
        return;
    }
}

// Appends the literal `node` matches, or returns false when it is not a
// plain literal (case-sensitive characters outside the surrogates, possibly
// in sequences and non-capturing groups).
bool appendLiteral(const Node &node, std::u16string &literal)
{
    // May leave part of the text in the literal when it returns false, so the caller has to
    // discard it then.
    switch (node.kind) {
    case Node::Kind::character:
        if (node.ignoreCase || QChar::isSurrogate(node.character))
            return false;
        if (node.character < 0x10000) {
            literal += static_cast<char16_t>(node.character);
        } else {
            literal += QChar::highSurrogate(node.character);
            literal += QChar::lowSurrogate(node.character);
        }
        return true;
    case Node::Kind::sequence:
        for (const auto &child : node.children)
            if (!appendLiteral(*child, literal))
                return false;
        return true;
    case Node::Kind::group:
        // A capturing group is refused although its text may be literal, because it also has to
        // record a position.
        return node.capture == 0 && appendLiteral(*node.children.front(), literal);
    default:
        return false;
    }
}

// The literal of a positive lookbehind the pattern opens with, or nothing.
std::u16string precedingLiteral(const Node &root)
{
    // Descends through first children of sequences only; a lookbehind inside a group is not found.
    // /(?<=ab)c/ gives "ab".
    const Node *first = &root;
    while (first->kind == Node::Kind::sequence && !first->children.empty())
        first = first->children.front().get();
    std::u16string literal;
    if (first->kind != Node::Kind::look || !first->behind || first->negative ||
        !appendLiteral(*first->children.front(), literal))
        return {};
    return literal;
}

// The UTF-16 units a match can begin with.
struct FirstUnits
{
    // 1024 words of 64 bits make one bit for each of the 65536 UTF-16 units.
    std::vector<std::uint64_t> bits = std::vector<std::uint64_t>(1024, 0);
    // Set when the possible units aren't worked out; the bits then don't limit anything.
    bool anyUnit = false;
    // Set when the node may consume nothing, so that whatever follows it also decides the first
    // unit.
    bool nullable = false;

    void addUnit(char32_t unit) { bits[unit >> 6] |= std::uint64_t(1) << (unit & 63); }
    // A code point beyond U+FFFF begins with its high surrogate, and that unit alone is recorded.
    void addCodePoint(char32_t c) { addUnit(c < 0x10000 ? c : QChar::highSurrogate(c)); }
    void addRange(char32_t first, char32_t last)
    {
        // A range reaching past U+FFFF adds every high surrogate. That may admit too many units
        // but never misses one. For U+1F600 to U+1F64F the loop below then has nothing left to do.
        if (last >= 0x10000) {
            for (char32_t unit = 0xD800; unit <= 0xDBFF; ++unit)
                addUnit(unit);
            last = 0xFFFF;
        }
        for (char32_t c = first; c <= last; ++c)
            addUnit(c);
    }
    // Leaves nullable alone, because sequences and alternatives combine it differently.
    void merge(const FirstUnits &other)
    {
        anyUnit = anyUnit || other.anyUnit;
        for (size_t i = 0; i < bits.size(); ++i)
            bits[i] |= other.bits[i];
    }
};

// Generates code into whatever m_code points to. compile may be called once per object, since the
// register and loop counters carry on from where they stand.
class Compiler
{
public:
    Compiler(Pattern &pattern, Program &program)
        : m_pattern(pattern)
        , m_program(program)
    {}

    void compile()
    {
        // Runs before any code is generated, because single reads the flags of the program's
        // classes. Copying in order keeps each node's classIndex valid for both lists.
        for (ClassData &data : m_pattern.classes) {
            if (data.ignoreCase)
                data.set = canonicalized(data.set, m_program.unicode);
            m_program.classes.push_back(data);
            std::array<std::uint64_t, 2> accepted{};
            for (char16_t unit = 0; unit < 0x80; ++unit)
                if (data.set.contains(unit) != data.inverted)
                    accepted[unit >> 6] |= std::uint64_t(1) << (unit & 63);
            m_program.classAscii.push_back(asciiRangesOf(accepted.data()));
        }
        generate(*m_pattern.root, false);
        add({Op::match});
        // Has to be read before compileLinear, which sets the counter back to 0.
        m_program.registerCount = m_registers;

        const FirstUnits first = firstUnits(*m_pattern.root);
        // With an unknown or possibly empty beginning there is no set of units to filter by, so
        // the fields aren't filled in and the word-start hint below is skipped too.
        if (!first.anyUnit && !first.nullable) {
            m_program.firstUnits = first.bits;
            m_program.firstAscii = asciiRangesOf(m_program.firstUnits.data());
        }
        const Instruction &entry = m_program.code.front();
        // A \b followed directly by a word character holds only where a word starts, as in
        // /\bfoo/. The a == 0 test makes sure the \b uses the same word characters that the first
        // units are checked against.
        if (!m_program.firstUnits.empty() && entry.op == Op::assertion &&
            entry.assertion == AssertionKind::wordBoundary && entry.a == 0)
            m_program.startsAtWordStart = firstUnitsAreWordCharacters();
        m_program.anchoredAtStart = isAnchoredAtStart(*m_pattern.root, false);
        m_program.anchoredAtLineStart = isAnchoredAtStart(*m_pattern.root, true);
        if (staysOnOneLine(*m_pattern.root, m_program)) {
            bool open = false;
            collectLiterals(*m_pattern.root, m_program.lineLiterals, open);
            std::erase_if(m_program.lineLiterals,
                          [](const std::u16string &literal) { return literal.empty(); });
            // Short literals are found on almost every line: scanning for them
            // would cost more than it saves.
            if (std::ranges::none_of(m_program.lineLiterals,
                                     [](const std::u16string &literal) { return literal.size() >= 3; }))
                m_program.lineLiterals.clear();
        }
        m_program.precedingLiteral = precedingLiteral(*m_pattern.root);
        // Needs the finished code, because it looks past each repeat at the instructions behind
        // it.
        findNextUnits();
        // The size is estimated first, so that a repeat such as /(?:ab){100000}/ is turned down
        // before it is written out.
        if (isRegular(*m_pattern.root) && linearSize(*m_pattern.root) <= maxLinearInstructions &&
            !(m_program.unicode && hasScopedWordBoundary(*m_pattern.root, m_program.ignoreCase)))
            compileLinear();
    }

private:
    // Returns an index rather than a reference, because later additions may move the vector's
    // storage. Jump targets that aren't known yet are filled in through at().
    int add(Instruction instruction)
    {
        m_code->push_back(instruction);
        return static_cast<int>(m_code->size()) - 1;
    }
    int here() const { return static_cast<int>(m_code->size()); }
    Instruction &at(int index) { return (*m_code)[static_cast<size_t>(index)]; }

    // Generates the pattern a second time into a separate program and keeps it only if all limits
    // hold; each early return leaves m_program.linear untouched.
    void compileLinear()
    {
        LinearProgram linear;
        m_code = &linear.code;
        m_linear = true;
        m_registers = 0;
        generate(*m_pattern.root, false);
        add({Op::match});
        // Put back before the first return, so that m_code can't be left pointing at the local
        // program.
        m_code = &m_program.code;
        m_linear = false;
        // Each checked loop owns one bit of a 64-bit mask, so 64 is the most that can be told
        // apart.
        if (m_loopBits > 64)
            return;
        // In linear mode a group's register is its capture number less 1, so the capture count
        // covers them all.
        linear.registerCount = m_program.captureCount;
        linear.enclosingLoops.assign(linear.code.size(), 0);
        // Afterwards each instruction's mask names the checked loops it lies in; nested loops add
        // their bits to the same instruction.
        for (const CheckedLoop &loop : m_checkedLoops)
            for (int pc = loop.first; pc < loop.last; ++pc)
                linear.enclosingLoops[static_cast<size_t>(pc)] |= std::uint64_t(1) << loop.bit;
        long long states = 0;
        for (std::uint64_t loops : linear.enclosingLoops) {
            const int nesting = std::popcount(loops);
            if (nesting > maxCheckedLoopNesting)
                return;
            // An instruction inside n checked loops gets 2^n consecutive state numbers, one for
            // each combination of their bits. Nestings of 0, 1 and 2 give bases 0, 1 and 3 and 7
            // states in all.
            linear.stateBase.push_back(static_cast<std::int32_t>(states));
            states += 1LL << nesting;
            if (states > maxLinearStates)
                return;
        }
        linear.stateCount = static_cast<int>(states);
        m_program.linear = std::move(linear);
    }

    // Resets the captures of a loop's body at the start of an iteration,
    // except those every iteration sets anyway.
    void emitClears(const Node &node)
    {
        const Node &body = *node.children.front();
        // A back reference in the body might read a capture before the iteration sets it again, so
        // then nothing is exempt from clearing.
        const std::set<int> kept = hasBackReference(body) ? std::set<int>() : alwaysSet(body);
        for (int first = node.firstCapture; first < node.lastCapture;) {
            if (kept.contains(first)) {
                ++first;
                continue;
            }
            int last = first + 1;
            while (last < node.lastCapture && !kept.contains(last))
                ++last;
            Instruction clear{Op::clearCaptures};
            clear.a = first;
            clear.b = last;
            add(clear);
            first = last;
        }
    }

    // Written out: the mandatory iterations, then either a loop or a chain of
    // optional iterations. An optional iteration that consumed nothing fails,
    // as in the backtracking code.
    void emitLinearRepeat(const Node &node)
    {
        const Node &body = *node.children.front();
        for (int i = 0; i < node.min; ++i) {
            emitClears(node);
            generate(body, false);
        }
        if (node.max >= 0 && node.max == node.min)
            return;
        // One bit serves all optional copies of this repeat; -1 means that the body always
        // consumes and needs no check.
        const int bit = canMatchEmpty(body) ? m_loopBits++ : -1;
        auto iteration = [&](int split) {
            const int first = here();
            if (bit >= 0) {
                Instruction mark{Op::loopBody};
                mark.a = bit;
                add(mark);
            }
            emitClears(node);
            generate(body, false);
            Instruction tail{Op::loopTail};
            tail.b = bit;
            // In a true loop the tail goes back to the split. In a chain it goes on to the
            // instruction after itself, which is here() + 1 because the tail hasn't been added
            // yet.
            tail.d = split >= 0 ? split : here() + 1;
            add(tail);
            // The range takes in both the mark and the tail, so the loop's bit is available in
            // each of them.
            if (bit >= 0)
                m_checkedLoops.push_back({bit, first, here()});
            return first;
        };
        std::vector<std::pair<int, int>> splits; // split, first instruction of its iteration
        if (node.max < 0) {
            // The split stays outside the iteration's range, which begins with the loopBody mark
            // or the clears.
            const int split = add({Op::split});
            splits.emplace_back(split, iteration(split));
        } else {
            for (int i = node.min; i < node.max; ++i) {
                const int split = add({Op::split});
                splits.emplace_back(split, iteration(-1));
            }
        }
        const int exit = here();
        // The exit is known only once all copies are written. Branch a is the preferred one, so
        // swapping the targets is what makes a repeat lazy. For /a{1,3}/ both splits leave to the
        // same exit.
        for (const auto &[split, first] : splits) {
            at(split).a = node.greedy ? first : exit;
            at(split).b = node.greedy ? exit : first;
        }
    }

    // Builds the instruction for one character, class or dot without adding it, so that it can
    // stand alone or serve as the operand of a repeatOne.
    Instruction single(const Node &node, bool backward)
    {
        Instruction in{Op::character};
        in.backward = backward;
        switch (node.kind) {
        case Node::Kind::character: {
            in.ch = node.character;
            std::vector<char32_t> accepted{node.character};
            if (node.ignoreCase) {
                const char32_t canonical = canonicalize(node.character, m_program.unicode);
                std::vector<char32_t> variants = caseVariants(canonical, m_program.unicode);
                // A character without other case forms stays a plain comparison even under the i
                // flag.
                if (variants.size() > 1) {
                    in.op = Op::characterFold;
                    in.ch = canonical;
                    accepted = std::move(variants);
                }
            }
            // Outside the surrogates a character is one unit in either mode,
            // and an input unit that begins a pair never equals it.
            if (std::ranges::all_of(accepted, isSingleUnit))
                setUnits(in, accepted);
            break;
        }
        case Node::Kind::characterClass:
            // Uses the flag stored with the class, which may differ from the pattern's inside a
            // modifier group.
            in.op = m_program.classes[static_cast<size_t>(node.classIndex)].ignoreCase
                        ? Op::characterClassFold
                        : Op::characterClass;
            in.a = node.classIndex;
            in.negative = m_program.classes[static_cast<size_t>(node.classIndex)].inverted;
            break;
        default:
            // The callers pass only characters, classes and dots, so this branch is the dot.
            in.op = node.dotAll ? Op::anyIncludingNewline : Op::any;
            break;
        }
        return in;
    }

    // Walks the tree recursively and adds code in the order in which it is to run. With backward
    // set, the code reads the input from right to left, as a lookbehind needs.
    void generate(const Node &node, bool backward)
    {
        switch (node.kind) {
        case Node::Kind::empty:
            break;
        case Node::Kind::character:
        case Node::Kind::characterClass:
        case Node::Kind::any:
            add(single(node, backward));
            break;
        case Node::Kind::sequence:
            if (backward) {
                // Reading leftwards meets the last item first, so the children are generated in
                // reverse.
                for (auto it = node.children.rbegin(); it != node.children.rend(); ++it)
                    generate(**it, backward);
            } else {
                for (const auto &child : node.children)
                    generate(*child, backward);
            }
            break;
        case Node::Kind::alternation:
            emitAlternation(node, backward);
            break;
        case Node::Kind::group:
            if (node.capture > 0) {
                // The written-out copies of a group never stand open at once,
                // so in the linear code they share one register.
                const int reg = m_linear ? node.capture - 1 : m_registers++;
                add({Op::groupOpen, backward, true, false, AssertionKind::inputStart, node.capture, reg});
                generate(*node.children.front(), backward);
                add({Op::groupClose, backward, true, false, AssertionKind::inputStart, node.capture, reg});
            } else {
                generate(*node.children.front(), backward);
            }
            break;
        case Node::Kind::look: {
            const int reg = m_registers++;
            const int start =
                add({Op::lookStart, backward, true, node.negative, AssertionKind::inputStart, reg});
            // The body's direction comes from the lookaround itself, not from its surroundings: a
            // lookahead inside a lookbehind reads forward again.
            generate(*node.children.front(), node.behind);
            add({Op::lookEnd, backward, true, node.negative, AssertionKind::inputStart, reg});
            // Points just past the lookEnd, which is known only after the body has been generated.
            at(start).d = here();
            break;
        }
        case Node::Kind::repeat:
            emitRepeat(node, backward);
            break;
        case Node::Kind::backReference: {
            Instruction in{Op::backReference};
            in.backward = backward;
            in.a = node.capture;
            in.c = node.ignoreCase ? 1 : 0;
            if (!node.sameNameCaptures.empty()) {
                m_program.sameNameCaptures.push_back(node.sameNameCaptures);
                // The list's index plus one, taken from the size after the list was added.
                in.b = static_cast<int>(m_program.sameNameCaptures.size());
            }
            add(in);
            break;
        }
        case Node::Kind::assertion: {
            Instruction in{Op::assertion};
            in.assertion = node.assertion;
            in.a = node.ignoreCase != m_program.ignoreCase ? 1 : 0; // \b with the other word characters
            // From here on the m flag is expressed by the assertion kind, so the instruction
            // doesn't have to carry the flag.
            if (node.multiline && in.assertion == AssertionKind::inputStart)
                in.assertion = AssertionKind::lineStart;
            if (node.multiline && in.assertion == AssertionKind::inputEnd)
                in.assertion = AssertionKind::lineEnd;
            add(in);
            break;
        }
        }
    }

    // For a|b|c the code is split, a, jump, split, b, jump, c. Each split prefers its own
    // alternative and otherwise goes on to the next split; the last alternative needs neither
    // split nor jump.
    void emitAlternation(const Node &node, bool backward)
    {
        std::vector<int> jumpsToEnd;
        for (size_t i = 0; i < node.children.size(); ++i) {
            const bool last = i + 1 == node.children.size();
            int split = -1;
            if (!last)
                split = add({Op::split});
            if (split >= 0) {
                at(split).a = here();
                // First units describe the left end of a branch, so they say nothing about
                // backward code, which starts at the right end.
                if (!m_linear && !backward)
                    guardSplit(at(split), *node.children[i]);
            }
            generate(*node.children[i], backward);
            if (!last) {
                jumpsToEnd.push_back(add({Op::jump}));
                at(split).b = here();
            }
        }
        for (int jump : jumpsToEnd)
            at(jump).a = here();
    }

    // Lets a split skip its first branch without a choice point when the
    // branch must begin with one of a few units.
    void guardSplit(Instruction &split, const Node &branch)
    {
        const FirstUnits first = firstUnits(branch);
        // A branch that can match nothing may succeed in front of any unit, so it must not be
        // skipped.
        if (first.anyUnit || first.nullable)
            return;
        std::vector<char32_t> units;
        // Clearing the lowest set bit each time visits only the bits that are set. Bit 33 of word
        // 1 stands for 64 + 33 = 97, the letter a.
        for (size_t word = 0; word < first.bits.size(); ++word)
            for (std::uint64_t bits = first.bits[word]; bits; bits &= bits - 1)
                units.push_back(
                    static_cast<char32_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
        setUnits(split, units);
    }

    // Fills the instruction's unit list when the units fit.
    static void setUnits(Instruction &in, const std::vector<char32_t> &units)
    {
        // With too many units, or none, the instruction is left as it was and unitCount isn't set.
        if (units.empty() || units.size() > in.units.size())
            return;
        // Spare slots repeat the last unit, so that no slot holds a unit outside the list: x, y
        // becomes x, y, y and so on.
        for (size_t i = 0; i < in.units.size(); ++i)
            in.units[i] = static_cast<char16_t>(units[std::min(i, units.size() - 1)]);
        in.unitCount = static_cast<std::uint8_t>(units.size());
    }

    static bool isSingleUnit(char32_t c) { return c < 0xD800 || (c >= 0xE000 && c <= 0xFFFF); }

    void emitRepeat(const Node &node, bool backward)
    {
        const Node &body = *node.children.front();
        if (node.max == 0)
            return;
        // Exactly one copy needs no loop; together with the test for 0 above, this applies to both
        // kinds of code.
        if (node.min == 1 && node.max == 1) {
            generate(body, backward);
            return;
        }
        if (m_linear) {
            emitLinearRepeat(node);
            return;
        }
        if (body.kind == Node::Kind::character || body.kind == Node::Kind::characterClass ||
            body.kind == Node::Kind::any) {
            // The repeated item follows as the very next instruction, and findNextUnits counts on
            // that pair. A b of -1 means no upper bound.
            Instruction in{Op::repeatOne};
            in.backward = backward;
            in.greedy = node.greedy;
            in.a = node.min;
            in.b = node.max;
            add(in);
            add(single(body, backward));
            return;
        }
        // Only a repeat from 0 without an upper bound needs no counter; /(?:ab)+/ has one because
        // its minimum must be enforced.
        const bool counted = !(node.min == 0 && node.max < 0);
        const int counter = counted ? m_registers++ : -1;
        // Holds where an iteration began, so that one which consumed nothing can be recognised; a
        // body that always consumes does without it.
        const int position = canMatchEmpty(body) ? m_registers++ : -1;
        // Stands before the loop head, and the tail returns to the head, so the counter is set up
        // once per entry and not once per iteration.
        if (counted) {
            Instruction init{Op::loopInit};
            init.a = counter;
            add(init);
        }
        Instruction head{Op::loopHead};
        head.greedy = node.greedy;
        head.a = counter;
        head.b = node.min;
        head.c = node.max;
        const int headIndex = add(head);
        if (position >= 0) {
            Instruction mark{Op::loopBody};
            mark.a = position;
            add(mark);
        }
        emitClears(node);
        generate(body, backward);
        Instruction tail{Op::loopTail};
        tail.a = counter;
        tail.b = position;
        tail.c = node.min;
        tail.d = headIndex;
        add(tail);
        // The head's way out of the loop, filled in now that the instruction after the tail is
        // known.
        at(headIndex).d = here();
    }

    // A greedy one-character repeat followed (through instructions that
    // consume nothing and never branch) by a literal learns that literal.
    void findNextUnits()
    {
        std::vector<Instruction> &code = m_program.code;
        for (size_t i = 0; i < code.size(); ++i) {
            Instruction &repeat = code[i];
            if (repeat.op != Op::repeatOne || !repeat.greedy || repeat.backward)
                continue;
            // Skips the repeat and its operand.
            size_t j = i + 2;
            while (j < code.size() && (code[j].op == Op::groupOpen || code[j].op == Op::groupClose ||
                                       code[j].op == Op::assertion || code[j].op == Op::clearCaptures))
                ++j;
            // Below 0xD800 the literal is one plain unit. Case-folding characters have another op
            // and are passed over, since they have no single unit to look for.
            if (j < code.size() && code[j].op == Op::character && !code[j].backward && code[j].ch < 0xD800) {
                repeat.nextUnit = static_cast<std::int32_t>(code[j].ch);
                // True when the repeated item can't consume the literal: in /a*b/ the run has to
                // stop at the first b, while in /.*b/ it may read past several.
                repeat.nextUnitEndsRun = !acceptsCharacter(m_program, code[i + 1], code[j].ch);
            }
        }
    }

    bool firstUnitsAreWordCharacters() const
    {
        const std::vector<std::uint64_t> &bits = m_program.firstUnits;
        for (char32_t unit = 0; unit < bits.size() * 64; ++unit)
            if (((bits[unit >> 6] >> (unit & 63)) & 1) && !m_program.wordCharacters.contains(unit))
                return false;
        return true;
    }

    // Collects the units a match of the node can begin with. The result may include too many, but
    // where anyUnit is clear it must not miss one, because guardSplit and the search hints rule
    // out positions by it.
    FirstUnits firstUnits(const Node &node)
    {
        FirstUnits result;
        switch (node.kind) {
        case Node::Kind::character:
            if (node.ignoreCase) {
                for (char32_t variant :
                     caseVariants(canonicalize(node.character, m_program.unicode), m_program.unicode))
                    result.addCodePoint(variant);
                result.addCodePoint(node.character);
            } else {
                result.addCodePoint(node.character);
            }
            break;
        case Node::Kind::characterClass: {
            const ClassData &data = m_pattern.classes[static_cast<size_t>(node.classIndex)];
            // The stored set of such a class is not the set of characters it accepts, since it is
            // inverted or folded, so its units aren't listed.
            if (data.inverted || data.ignoreCase) {
                result.anyUnit = true;
                break;
            }
            for (const CharSet::Range &r : data.set.ranges())
                result.addRange(r.first, r.second);
            break;
        }
        case Node::Kind::any:
        case Node::Kind::backReference:
            result.anyUnit = true;
            // A back reference to a group that matched nothing, or took no part, consumes nothing.
            result.nullable = node.kind == Node::Kind::backReference;
            break;
        case Node::Kind::sequence:
            result.nullable = true;
            // Children count up to and including the first that must consume: /a*b/ gives a and b.
            // If none must, the whole sequence is nullable.
            for (const auto &child : node.children) {
                const FirstUnits first = firstUnits(*child);
                result.merge(first);
                if (!first.nullable) {
                    result.nullable = false;
                    break;
                }
            }
            break;
        case Node::Kind::alternation:
            for (const auto &child : node.children) {
                const FirstUnits first = firstUnits(*child);
                result.merge(first);
                result.nullable = result.nullable || first.nullable;
            }
            break;
        case Node::Kind::group:
            result = firstUnits(*node.children.front());
            break;
        case Node::Kind::repeat:
            result = firstUnits(*node.children.front());
            // A skipped body lets the match begin with whatever comes next.
            result.nullable = result.nullable || node.min == 0 || node.max == 0;
            break;
        default: // assertions and lookarounds consume nothing
            result.nullable = true;
            break;
        }
        return result;
    }

    // One written-out iteration as the half-open range [first, last). Optional copies of the same
    // repeat make several entries with one shared bit.
    struct CheckedLoop
    {
        int bit;
        int first, last; // the instructions of one iteration
    };

    Pattern &m_pattern;
    Program &m_program;
    // The code being generated; compileLinear points it at its own program for the second run.
    std::vector<Instruction> *m_code = &m_program.code;
    bool m_linear = false; // generating the linear matcher's code
    // The next free register. Groups, lookarounds, loop counters and loop positions all draw from
    // this count in the backtracking code.
    int m_registers = 0;
    int m_loopBits = 0;
    std::vector<CheckedLoop> m_checkedLoops;
};

} // namespace

// Takes the pattern by value because compiling folds the sets of its case-insensitive classes in
// place.
Program compileProgram(Pattern pattern, bool ignoreCase, bool multiline, bool dotAll, bool unicode)
{
    Program program;
    program.ignoreCase = ignoreCase;
    program.multiline = multiline;
    program.dotAll = dotAll;
    program.unicode = unicode;
    program.captureCount = pattern.captureCount;
    program.names = pattern.names;
    // Both word sets must be ready before compile, which checks first units against
    // wordCharacters. The second set has the i flag reversed, for a \b inside a group that
    // switches it.
    program.wordCharacters = wordSet(unicode, ignoreCase);
    program.otherWordCharacters = wordSet(unicode, !ignoreCase);
    Compiler(pattern, program).compile();
    return program;
}

} // namespace dexaro::ecma
