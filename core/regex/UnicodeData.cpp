#include "core/regex/UnicodeData.h"

#include <QStringList>

#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/usetiter.h>
#include <unicode/ustring.h>

#include <array>

namespace dexaro::ecma {
namespace {

// Canonical forms of all BMP units without the u flag, built once.
struct LegacyCaseTable
{
    std::array<char16_t, 0x10000> upper{};
    std::vector<char32_t> changed; // units whose canonical form differs

    LegacyCaseTable()
    {
        for (char32_t c = 0; c < 0x10000; ++c) {
            const UChar source = static_cast<UChar>(c);
            UChar result[4];
            UErrorCode status = U_ZERO_ERROR;
            const int32_t length = u_strToUpper(result, 4, &source, 1, "", &status);
            char16_t canonical = static_cast<char16_t>(c);
            if (U_SUCCESS(status) && length == 1 && !(c >= 128 && result[0] < 128))
                canonical = result[0];
            upper[c] = canonical;
            if (canonical != c)
                changed.push_back(c);
        }
    }
};

struct UnicodeCaseTable
{
    std::vector<char32_t> changed; // code points whose simple folding differs

    UnicodeCaseTable()
    {
        for (char32_t c = 0; c <= 0x10FFFF; ++c)
            if (u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT) != static_cast<UChar32>(c))
                changed.push_back(c);
    }
};

const LegacyCaseTable &legacyTable()
{
    static const LegacyCaseTable table;
    return table;
}

const UnicodeCaseTable &unicodeTable()
{
    static const UnicodeCaseTable table;
    return table;
}

const std::vector<char32_t> &changedByCanonicalize(bool unicode)
{
    return unicode ? unicodeTable().changed : legacyTable().changed;
}

CharSet fromUnicodeSet(const icu::UnicodeSet &set)
{
    std::vector<CharSet::Range> ranges;
    for (int32_t i = 0; i < set.getRangeCount(); ++i)
        ranges.emplace_back(static_cast<char32_t>(set.getRangeStart(i)),
                            static_cast<char32_t>(set.getRangeEnd(i)));
    return CharSet(std::move(ranges));
}

// The alias of a value must be spelled exactly as in the Unicode tables;
// ICU's own lookup is looser (case and underscores), so check it here.
bool isExactValueName(UProperty property, int32_t value, const QString &given)
{
    for (int choice = 0; choice < 6; ++choice) {
        const char *name = u_getPropertyValueName(property, value, static_cast<UPropertyNameChoice>(choice));
        if (name && given == QLatin1String(name))
            return true;
    }
    return false;
}

std::optional<CharSet> valueSet(UProperty property, const QString &value)
{
    const QByteArray latin = value.toLatin1();
    const int32_t code = u_getPropertyValueEnum(property, latin.constData());
    if (code == UCHAR_INVALID_CODE || !isExactValueName(property, code, value))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet set;
    set.applyIntPropertyValue(property, code, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fromUnicodeSet(set);
}

const QStringList &binaryPropertyNames()
{
    static const QStringList names =
        QStringLiteral(
            "ASCII_Hex_Digit AHex Alphabetic Alpha Bidi_Control Bidi_C Bidi_Mirrored Bidi_M "
            "Case_Ignorable CI Cased Changes_When_Casefolded CWCF Changes_When_Casemapped CWCM "
            "Changes_When_Lowercased CWL Changes_When_NFKC_Casefolded CWKCF Changes_When_Titlecased CWT "
            "Changes_When_Uppercased CWU Dash Default_Ignorable_Code_Point DI Deprecated Dep Diacritic Dia "
            "Emoji Emoji_Component EComp Emoji_Modifier EMod Emoji_Modifier_Base EBase Emoji_Presentation "
            "EPres Extended_Pictographic ExtPict Extender Ext Grapheme_Base Gr_Base Grapheme_Extend Gr_Ext "
            "Hex_Digit Hex IDS_Binary_Operator IDSB IDS_Trinary_Operator IDST ID_Continue IDC ID_Start IDS "
            "Ideographic Ideo Join_Control Join_C Logical_Order_Exception LOE Lowercase Lower Math "
            "Noncharacter_Code_Point NChar Pattern_Syntax Pat_Syn Pattern_White_Space Pat_WS Quotation_Mark "
            "QMark Radical Regional_Indicator RI Sentence_Terminal STerm Soft_Dotted SD Terminal_Punctuation "
            "Term Unified_Ideograph UIdeo Uppercase Upper Variation_Selector VS White_Space space "
            "XID_Continue XIDC XID_Start XIDS")
            .split(QLatin1Char(' '));
    return names;
}

std::optional<CharSet> loneProperty(const QString &name)
{
    if (name == QLatin1String("Any"))
        return CharSet({{0, 0x10FFFF}});
    if (name == QLatin1String("ASCII"))
        return CharSet({{0, 0x7F}});
    if (name == QLatin1String("Assigned")) {
        auto unassigned = valueSet(UCHAR_GENERAL_CATEGORY_MASK, QStringLiteral("Cn"));
        return unassigned ? std::optional(unassigned->complemented()) : std::nullopt;
    }
    if (binaryPropertyNames().contains(name)) {
        const UProperty property = u_getPropertyEnum(name.toLatin1().constData());
        if (property == UCHAR_INVALID_CODE)
            return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeSet set;
        set.applyIntPropertyValue(property, 1, status);
        if (U_FAILURE(status))
            return std::nullopt;
        return fromUnicodeSet(set);
    }
    return valueSet(UCHAR_GENERAL_CATEGORY_MASK, name);
}

} // namespace

char32_t canonicalize(char32_t c, bool unicode)
{
    if (unicode)
        return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
    if (c >= 0x10000)
        return c;
    return legacyTable().upper[c];
}

CharSet canonicalized(const CharSet &set, bool unicode)
{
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
    if (canonicalize(canonical, unicode) == canonical)
        result.push_back(canonical);
    for (char32_t c : changedByCanonicalize(unicode))
        if (canonicalize(c, unicode) == canonical)
            result.push_back(c);
    return result;
}

CharSet simpleFolded(const CharSet &set)
{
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
    static const QStringList names = {QStringLiteral("Basic_Emoji"),
                                      QStringLiteral("Emoji_Keycap_Sequence"),
                                      QStringLiteral("RGI_Emoji_Modifier_Sequence"),
                                      QStringLiteral("RGI_Emoji_Flag_Sequence"),
                                      QStringLiteral("RGI_Emoji_Tag_Sequence"),
                                      QStringLiteral("RGI_Emoji_ZWJ_Sequence"),
                                      QStringLiteral("RGI_Emoji")};
    if (!names.contains(name))
        return false;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet set;
    const QByteArray latin = name.toLatin1();
    set.applyPropertyAlias(icu::UnicodeString::fromUTF8(latin.constData()), icu::UnicodeString(), status);
    if (U_FAILURE(status))
        return false;
    characters = fromUnicodeSet(set);
    for (icu::UnicodeSetIterator it(set); it.next();) {
        if (!it.isString())
            continue;
        const icu::UnicodeString &text = it.getString();
        std::u32string sequence;
        for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
            sequence += static_cast<char32_t>(text.char32At(i));
        if (sequence.size() == 1)
            characters.add(sequence.front());
        else
            strings.push_back(std::move(sequence));
    }
    return true;
}

CharSet digitSet()
{
    return CharSet({{'0', '9'}});
}

CharSet spaceSet()
{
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
    for (char32_t c : changedByCanonicalize(true))
        if (basic.contains(canonicalize(c, true)))
            ranges.emplace_back(c, c);
    return CharSet(std::move(ranges));
}

std::optional<CharSet> propertySet(const QString &name, const QString &value)
{
    if (value.isNull())
        return loneProperty(name);
    if (name == QLatin1String("General_Category") || name == QLatin1String("gc"))
        return valueSet(UCHAR_GENERAL_CATEGORY_MASK, value);
    if (name == QLatin1String("Script") || name == QLatin1String("sc"))
        return valueSet(UCHAR_SCRIPT, value);
    if (name == QLatin1String("Script_Extensions") || name == QLatin1String("scx")) {
        const QByteArray latin = value.toLatin1();
        const int32_t code = u_getPropertyValueEnum(UCHAR_SCRIPT, latin.constData());
        if (code == UCHAR_INVALID_CODE || !isExactValueName(UCHAR_SCRIPT, code, value))
            return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeSet set;
        set.applyIntPropertyValue(UCHAR_SCRIPT_EXTENSIONS, code, status);
        if (U_FAILURE(status))
            return std::nullopt;
        return fromUnicodeSet(set);
    }
    return std::nullopt;
}

bool isIdentifierStart(char32_t c)
{
    return c == '$' || c == '_' || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ID_START);
}

bool isIdentifierPart(char32_t c)
{
    return c == '$' || c == 0x200C || c == 0x200D ||
           u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ID_CONTINUE);
}

} // namespace dexaro::ecma
