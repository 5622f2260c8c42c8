/*
 * Answers the engine's questions about case folding, character classes, property escapes and
 * identifier characters from the constant Unicode tables. Case questions go through two CaseTable
 * objects, one per folding mode; single lookups read their direct table, while set operations walk
 * their list of changed code points instead of all of Unicode. Property names are found by binary
 * search among the aliases, and the value found is expanded into a CharSet that is kept for later
 * calls. Tables and sets are built on first use and live as function-local statics; the property
 * cache, which keeps growing, has a mutex.
 */
#include "core/regex/UnicodeData.h"

#include "core/regex/unicode/UnicodeTables.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <string_view>

namespace dexaro::ecma {
namespace {

using unicode::CaseRun;
using unicode::PropertyKind;
using unicode::PropertyValue;
using unicode::tables;

// Looks only at the last run that starts at or before c, so the runs must be sorted by `first` and
// must not overlap. With a run 0x100 to 0x12E, stride 2 and delta 1, 0x102 gives 0x103, while
// 0x101 lies between two steps and comes back unchanged.
char32_t applyRuns(std::span<const CaseRun> runs, char32_t c)
{
    auto it = std::upper_bound(runs.begin(), runs.end(), c,
                               [](char32_t value, const CaseRun &run) { return value < run.first; });
    if (it == runs.begin())
        return c;
    --it;
    // The sum is done in signed arithmetic because delta may be negative.
    if (c <= it->last && (c - it->first) % it->stride == 0)
        return static_cast<char32_t>(static_cast<std::int32_t>(c) + it->delta);
    return c;
}

// A case mapping with the BMP answered by a direct table (canonicalize runs
// for every unit the matcher reads under the i flag) and the list of code
// points it changes (for the set operations).
struct CaseTable
{
    // An entry is one 16-bit unit, so a BMP code point has to map to another BMP code point.
    std::array<char16_t, 0x10000> bmp{};
    std::vector<char32_t> changed;
    // A view, not a copy: the run table has to outlive this object.
    std::span<const CaseRun> runs;

    explicit CaseTable(std::span<const CaseRun> caseRuns)
        : runs(caseRuns)
    {
        // Starts from the identity, so that units outside all runs map to themselves.
        for (char32_t c = 0; c < 0x10000; ++c)
            bmp[c] = static_cast<char16_t>(c);
        // `last` is inclusive and the stride must not be 0, or the inner loop would not end.
        for (const CaseRun &run : runs)
            for (char32_t c = run.first; c <= run.last; c += run.stride) {
                // Code points beyond the BMP have no slot here but are still listed in `changed`;
                // map() finds them through the runs.
                if (c < 0x10000)
                    bmp[c] = static_cast<char16_t>(static_cast<std::int32_t>(c) + run.delta);
                changed.push_back(c);
            }
    }

    char32_t map(char32_t c) const { return c < 0x10000 ? bmp[c] : applyRuns(runs, c); }
};

const CaseTable &unicodeTable()
{
    // Built by the first caller and then shared; the language makes this initialization
    // thread-safe. The object holds a 128 KiB array, so callers get a reference.
    static const CaseTable table(tables().simpleFolding);
    return table;
}

const CaseTable &legacyTable()
{
    static const CaseTable table(tables().legacyUpper);
    return table;
}

const std::vector<char32_t> &changedByCanonicalize(bool unicode)
{
    return unicode ? unicodeTable().changed : legacyTable().changed;
}

// Appends the value's own ranges, then recurses into each category whose bit is set: bits 0b101
// add categories 0 and 2. The mask has 64 bits, so the category table can't be longer than that,
// and a category must not name itself, directly or through another. `complemented` is left to
// buildSet.
void appendRanges(const PropertyValue &value, std::vector<CharSet::Range> &ranges)
{
    for (const auto &range : tables().ranges.subspan(value.offset, value.count))
        ranges.emplace_back(range.first, range.last);
    for (std::size_t category = 0; category < tables().generalCategories.size(); ++category)
        if (value.generalCategories >> category & 1)
            appendRanges(tables().generalCategories[category], ranges);
}

// The complement is taken last, over the union of own ranges and categories; complementing the
// parts first would give another set.
CharSet buildSet(const PropertyValue &value)
{
    std::vector<CharSet::Range> ranges;
    appendRanges(value, ranges);
    CharSet set(std::move(ranges));
    return value.complemented ? set.complemented() : set;
}

// Sets are built once per value: a pattern full of \p{…} escapes then costs
// one copy per escape.
CharSet valueSet(const PropertyValue &value)
{
    // The key is the value's address, so callers must pass entries of the constant tables, not
    // temporaries. The lock is held while a set is built, which keeps two threads from building
    // the same one, and until the returned copy is made.
    static std::mutex mutex;
    static std::map<const PropertyValue *, CharSet> built;
    const std::lock_guard lock(mutex);
    auto it = built.find(&value);
    if (it == built.end())
        it = built.emplace(&value, buildSet(value)).first;
    return it->second;
}

// The value with exactly this name (no loose matching: "letter" is not "Letter").
const PropertyValue *findValue(PropertyKind kind, const QString &name, std::span<const PropertyValue> values)
{
    // `key` is a view into this array, which therefore has to stay alive through the search.
    const QByteArray latin = name.toLatin1();
    const std::string_view key(latin.constData(), static_cast<std::size_t>(latin.size()));
    const auto &aliases = tables().aliases;
    // Relies on the aliases being sorted by kind, then name. lower_bound gives the first alias not
    // below the wanted pair, which may be another name or the end, hence the check that follows.
    auto it = std::lower_bound(aliases.begin(), aliases.end(), std::pair(kind, key),
                               [](const unicode::PropertyAlias &alias, const auto &wanted) {
                                   return std::pair(alias.kind, alias.name) < wanted;
                               });
    if (it == aliases.end() || it->kind != kind || it->name != key)
        return nullptr;
    // The index applies to whichever table the caller passed, which is how one script alias serves
    // both `scripts` and `scriptExtensions`.
    return &values[it->value];
}

const PropertyValue *findBinary(const QString &name)
{
    return findValue(PropertyKind::binary, name, tables().binaryProperties);
}

std::optional<CharSet> setOf(const PropertyValue *value)
{
    return value ? std::optional(valueSet(*value)) : std::nullopt;
}

// Tests the pool ranges directly without building a set. It ignores `generalCategories` and
// `complemented`, so it is right only for values that use neither, as binaryProperty asserts.
bool inRanges(const PropertyValue &value, char32_t c)
{
    const auto ranges = tables().ranges.subspan(value.offset, value.count);
    auto it =
        std::upper_bound(ranges.begin(), ranges.end(), c,
                         [](char32_t v, const unicode::CodePointRange &range) { return v < range.first; });
    return it != ranges.begin() && c <= (it - 1)->last;
}

const PropertyValue &binaryProperty(const char *name)
{
    const PropertyValue *value = findBinary(QLatin1String(name));
    Q_ASSERT(value && !value->generalCategories && !value->complemented);
    return *value;
}

// Adds to both outputs without clearing them, so several properties can be gathered into one
// result.
void addStringProperty(const unicode::StringProperty &property, CharSet &characters,
                       std::vector<std::u32string> &strings)
{
    characters.addSet(valueSet(property.characters));
    const char32_t *next = tables().sequences.data() + property.sequences.offset;
    for (std::uint32_t i = 0; i < property.sequences.count; ++i) {
        // The constructor reads up to the terminating 0, and the next step skips that 0 too: a
        // sequence of two code points moves `next` by three.
        std::u32string sequence(next);
        next += sequence.size() + 1;
        strings.push_back(std::move(sequence));
    }
}

} // namespace

char32_t canonicalize(char32_t c, bool unicode)
{
    if (unicode)
        return unicodeTable().map(c);
    // The legacy mapping covers single units only, so anything beyond the BMP is its own canonical
    // form.
    if (c >= 0x10000)
        return c;
    return legacyTable().bmp[c];
}

CharSet canonicalized(const CharSet &set, bool unicode)
{
    // The original members stay and canonical forms are added: without the u flag {a} becomes {a,
    // A}. Walking the changed code points is enough, as the others are their own canonical form.
    std::vector<CharSet::Range> ranges = set.ranges();
    for (char32_t c : changedByCanonicalize(unicode))
        if (set.contains(c)) {
            const char32_t canonical = canonicalize(c, unicode);
            ranges.emplace_back(canonical, canonical);
        }
    return CharSet(std::move(ranges));
}

std::vector<char32_t> caseVariants(char32_t canonical, bool unicode)
{
    std::vector<char32_t> result;
    // Code points that map to themselves are missing from the changed list, so this one is added
    // by hand. If `canonical` is not a canonical form, the result is empty: under simple folding
    // 'A' folds to 'a', so nothing maps to 'A'.
    if (canonicalize(canonical, unicode) == canonical)
        result.push_back(canonical);
    for (char32_t c : changedByCanonicalize(unicode))
        if (canonicalize(c, unicode) == canonical)
            result.push_back(c);
    return result;
}

CharSet simpleFolded(const CharSet &set)
{
    // Unlike canonicalized(), this drops members that fold to something else: {A, 1} becomes {a,
    // 1}. The loop collects the folded forms, and the intersection below brings back the members
    // that folding leaves alone.
    std::vector<CharSet::Range> ranges;
    for (char32_t c : changedByCanonicalize(true))
        if (set.contains(c)) {
            const char32_t folded = canonicalize(c, true);
            ranges.emplace_back(folded, folded);
        }
    CharSet result(std::move(ranges));
    result.addSet(set.intersected(foldedCharacters()));
    return result;
}

CharSet foldedCharacters()
{
    // The complement of all code points that folding changes, computed once and copied for each
    // caller.
    static const CharSet folded = [] {
        std::vector<CharSet::Range> changed;
        for (char32_t c : changedByCanonicalize(true))
            changed.emplace_back(c, c);
        return CharSet(std::move(changed)).complemented();
    }();
    return folded;
}

bool propertyOfStrings(const QString &name, CharSet &characters, std::vector<std::u32string> &strings)
{
    // RGI_Emoji is the union of the others.
    const bool all = name == QLatin1String("RGI_Emoji");
    // The outputs are appended to, and are left untouched when no name matches.
    bool found = false;
    for (const unicode::StringProperty &property : tables().stringProperties)
        if (all ||
            name == QLatin1String(property.name.data(), static_cast<qsizetype>(property.name.size()))) {
            addStringProperty(property, characters, strings);
            found = true;
        }
    return found;
}

CharSet digitSet()
{
    return CharSet({{'0', '9'}});
}

CharSet spaceSet()
{
    // White space and line terminators together: the first range runs from tab to carriage return
    // and so includes line feed. The list does not depend on flags.
    return CharSet({{0x09, 0x0D},
                    {0x20, 0x20},
                    {0xA0, 0xA0},
                    {0x1680, 0x1680},
                    {0x2000, 0x200A},
                    {0x2028, 0x2029},
                    {0x202F, 0x202F},
                    {0x205F, 0x205F},
                    {0x3000, 0x3000},
                    {0xFEFF, 0xFEFF}});
}

CharSet wordSet(bool unicode, bool ignoreCase)
{
    CharSet basic({{'0', '9'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}});
    if (!(unicode && ignoreCase))
        return basic;
    std::vector<CharSet::Range> ranges = basic.ranges();
    // Adds the characters outside ASCII that fold to a word character, such as U+017F, which folds
    // to 's', and U+212A, which folds to 'k'.
    for (char32_t c : changedByCanonicalize(true))
        if (basic.contains(canonicalize(c, true)))
            ranges.emplace_back(c, c);
    return CharSet(std::move(ranges));
}

std::optional<CharSet> propertySet(const QString &name, const QString &value)
{
    const unicode::Tables &data = tables();
    // A null value stands for a lone name, tried as a binary property first and then as a general
    // category. An empty but non-null value takes the name=value path below.
    if (value.isNull()) {
        if (const PropertyValue *binary = findBinary(name))
            return valueSet(*binary);
        return setOf(findValue(PropertyKind::generalCategory, name, data.generalCategories));
    }
    if (name == QLatin1String("General_Category") || name == QLatin1String("gc"))
        return setOf(findValue(PropertyKind::generalCategory, value, data.generalCategories));
    if (name == QLatin1String("Script") || name == QLatin1String("sc"))
        return setOf(findValue(PropertyKind::script, value, data.scripts));
    if (name == QLatin1String("Script_Extensions") || name == QLatin1String("scx"))
        return setOf(findValue(PropertyKind::script, value, data.scriptExtensions));
    return std::nullopt;
}

bool isIdentifierStart(char32_t c)
{
    // Looked up once; later calls cost one binary search over the ranges.
    static const PropertyValue &idStart = binaryProperty("ID_Start");
    return c == '$' || c == '_' || inRanges(idStart, c);
}

bool isIdentifierPart(char32_t c)
{
    static const PropertyValue &idContinue = binaryProperty("ID_Continue");
    // '_' needs no test of its own because ID_Continue contains it; the two joiners, U+200C and
    // U+200D, are not in that property.
    return c == '$' || c == 0x200C || c == 0x200D || inRanges(idContinue, c);
}

} // namespace dexaro::ecma
