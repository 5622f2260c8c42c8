#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The Unicode data of the regex engine, generated into UnicodeTables.cpp by
// scripts/generate_unicode_tables.mjs. Everything here is plain constant
// data; UnicodeData.cpp answers the engine's questions from it.
namespace dexaro::ecma::unicode {

struct CodePointRange
{
    char32_t first;
    char32_t last; // inclusive
};

// A property value's code points: `count` ranges of the pool from `offset`,
// joined with the General_Category values whose bits are set in
// `generalCategories` (how the groups such as L are kept), and then
// complemented when `complemented` is set (how Assigned is kept).
struct PropertyValue
{
    std::uint32_t offset;
    std::uint32_t count;
    std::uint64_t generalCategories;
    bool complemented;
};

enum class PropertyKind : std::uint8_t { generalCategory, script, binary };

// One accepted spelling of a value: an index into the kind's value table
// (scripts and scriptExtensions share their names).
struct PropertyAlias
{
    PropertyKind kind;
    std::string_view name;
    std::uint16_t value;
};

// A property of strings: its single characters, and `count` sequences of
// several code points from `offset` in the sequence pool, each ended by 0.
struct StringProperty
{
    std::string_view name;
    PropertyValue characters;
    struct
    {
        std::uint32_t offset;
        std::uint32_t count;
    } sequences;
};

// Every stride-th code point from first to last maps to itself plus delta.
struct CaseRun
{
    char32_t first;
    char32_t last;
    std::int32_t delta;
    std::uint8_t stride;
};

struct Tables
{
    std::span<const CodePointRange> ranges;
    std::span<const PropertyValue> generalCategories;
    std::span<const PropertyValue> scripts;
    std::span<const PropertyValue> scriptExtensions;
    std::span<const PropertyValue> binaryProperties;
    std::span<const PropertyAlias> aliases; // sorted by kind, then name
    std::span<const char32_t> sequences;
    std::span<const StringProperty> stringProperties;
    std::span<const CaseRun> simpleFolding; // CaseFolding.txt, statuses C and S
    std::span<const CaseRun> legacyUpper;   // canonical forms without the u flag (BMP)
};

const Tables &tables();

} // namespace dexaro::ecma::unicode
