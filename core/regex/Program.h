#pragma once

#include "core/regex/Ast.h"
#include "core/regex/UnicodeData.h"
#include "core/regex/UnitScan.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dexaro::ecma {

enum class Op : std::uint8_t {
    character,      // ch
    characterFold,  // ch is canonical; the input character is folded first
    characterClass, // a: class index
    characterClassFold,
    any, // any character but a line terminator
    anyIncludingNewline,
    assertion,     // assertion; a: 1 when \b uses otherWordCharacters
    split,         // try a first; on failure b
    jump,          // a
    groupOpen,     // a: capture, b: register that keeps the open position
    groupClose,    // a: capture, b: register of the open position
    clearCaptures, // captures [a, b) become unset
    backReference, // a: capture (b > 0: the captures in sameNameCaptures[b - 1]), c: 1 to compare ignoring
                   // case
    repeatOne,     // a: min, b: max (-1 none); the one-character matcher is the next instruction
    loopInit,      // a: counter register
    loopHead,      // a: counter register (-1: none), b: min, c: max (-1 none), d: exit
    loopBody,      // a: position register for the empty-iteration check
    loopTail,      // a: counter register, b: position register (-1: no check), c: min, d: head
    lookStart,     // a: marker register, d: instruction after the matching lookEnd
    lookEnd,       // a: marker register
    match,
};

struct Instruction
{
    Op op;
    bool backward = false; // reads the input right to left (inside lookbehind)
    bool greedy = true;
    bool negative = false;
    AssertionKind assertion = AssertionKind::inputStart;
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    char32_t ch = 0;
    // repeatOne: the unit the input must hold right after the repeat, or -1
    // (lets backtracking skip positions that cannot go on).
    std::int32_t nextUnit = -1;
    // repeatOne: the one-character matcher rejects nextUnit, so only the end of
    // the greedy run can be followed by it and no choice point is needed.
    bool nextUnitEndsRun = false;
    // A few UTF-16 units, unused places repeating the last (unitCount 0:
    // none). split (forward): every match of the first branch begins with one
    // of them, so any other unit goes straight to the second branch.
    // character, characterFold: the character is one unit and accepted
    // exactly when the input unit is one of them.
    std::uint8_t unitCount = 0;
    std::array<char16_t, 4> units{};
};

// The code the linear-time matcher runs: the same instructions, forward
// only, with counted repeats written out so that no counter exists. A thread's
// future then depends only on its instruction and on which of the enclosing
// loops with an empty check began their iteration at the current position
// (one bit per loop: loopBody sets it, consuming a character clears them all,
// loopTail fails while it is set). Those pairs are the matcher's states.
//   split: a first, then b; jump: a; groupOpen/groupClose/clearCaptures as in
//   the backtracking code; loopBody: a = loop bit; loopTail: b = loop bit
//   (-1: no check), then continue at d.
struct LinearProgram
{
    std::vector<Instruction> code;
    std::vector<std::uint64_t> enclosingLoops; // per instruction: the loop bits its future depends on
    std::vector<std::int32_t> stateBase;       // per instruction: its first state number
    int stateCount = 0;
    int registerCount = 0;
};

struct Program
{
    std::vector<Instruction> code;
    std::vector<ClassData> classes;                 // already folded under ignoreCase
    std::vector<AsciiRanges> classAscii;            // per class: the ASCII units it accepts
    std::vector<std::vector<int>> sameNameCaptures; // groups that share a name, for back references
    CharSet wordCharacters;
    CharSet otherWordCharacters; // for \b where a modifier group turned i the other way
    int captureCount = 0;
    int registerCount = 0;
    std::vector<QString> names;
    bool ignoreCase = false, multiline = false, dotAll = false, unicode = false;

    // Start positions worth trying: a bitmap over UTF-16 units, or empty when
    // any unit may begin a match.
    std::vector<std::uint64_t> firstUnits;
    AsciiRanges firstAscii;           // the ASCII part of firstUnits
    bool anchoredAtStart = false;     // every match starts at 0
    bool anchoredAtLineStart = false; // every match starts at 0 or after a line terminator
    // Every match starts where a word begins: the pattern opens with \b and
    // every unit in firstUnits is a word character.
    bool startsAtWordStart = false;

    // Literals every match holds, in this order, without overlapping. Filled
    // only when no match can span a line terminator, so a line that lacks
    // them cannot hold a match.
    std::vector<std::u16string> lineLiterals;

    // The pattern opens with a lookbehind for this literal (case-sensitive,
    // no lone surrogates): every match starts right after an occurrence.
    std::u16string precedingLiteral;

    // Present when the pattern has no back reference and no lookaround and
    // its written-out form stays small.
    std::optional<LinearProgram> linear;
};

// Whether a one-character instruction accepts the character `c`: the
// matcher's rule, which the compiler also uses to reason about repeats.
inline bool acceptsCharacter(const Program &program, const Instruction &in, char32_t c)
{
    switch (in.op) {
    case Op::character:
        return c == in.ch;
    case Op::characterFold:
        return canonicalize(c, program.unicode) == in.ch;
    case Op::characterClass:
        return program.classes[static_cast<size_t>(in.a)].set.contains(c) != in.negative;
    case Op::characterClassFold:
        return program.classes[static_cast<size_t>(in.a)].set.contains(canonicalize(c, program.unicode)) !=
               in.negative;
    case Op::any:
        return !isLineTerminator(c);
    default: // anyIncludingNewline
        return true;
    }
}

Program compileProgram(Pattern pattern, bool ignoreCase, bool multiline, bool dotAll, bool unicode);

} // namespace dexaro::ecma
