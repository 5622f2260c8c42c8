// The regex engine's Unicode tables: spot checks against facts of the Unicode
// Character Database 17.0 (characters of the scripts added in 16.0 and 17.0,
// their categories, script extensions, case pairs and emoji), and against
// lines copied verbatim from the package the tables are generated from.
#include "RegexTestSupport.h"
#include "core/regex/UnicodeData.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using dexaro::ecma::CharSet;

namespace {

// Decodes the package's encoding of ranges: base64 digits forming numbers
// of 1 to 4 digits (the top bits of the first digit give the length); the
// numbers come in pairs, the gap after the previous range and the range's
// length, both less one. Written here from the encoding, not taken from the
// generator, so that both have to agree.
std::vector<CharSet::Range> decodePackageRanges(const QByteArray &encoded)
{
    static const QByteArray digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::vector<quint32> numbers;
    for (qsizetype i = 0; i < encoded.size();) {
        quint32 value = quint32(digits.indexOf(encoded.at(i++)));
        const int extra = (value & 56) == 32 || (value & 56) == 40 ? 1
                          : (value & 56) == 48                     ? 2
                          : (value & 56) == 56                     ? 3
                                                                   : 0;
        if (extra)
            value &= extra == 1 ? 15 : 7;
        for (int k = 0; k < extra; ++k)
            value = value << 6 | quint32(digits.indexOf(encoded.at(i++)));
        numbers.push_back(value);
    }
    std::vector<CharSet::Range> ranges;
    qint64 next = 0; // the first code point the next gap counts from
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        const qint64 first = next + numbers[i];
        const qint64 last = first + numbers[i + 1];
        ranges.emplace_back(char32_t(first), char32_t(last));
        next = last + 2;
    }
    return ranges;
}

// "sc=Garay" or "Lu" as \p{...} would name it; nothing for an unknown name.
std::optional<CharSet> propertyCodePoints(const QString &escape)
{
    const qsizetype equals = escape.indexOf(QLatin1Char('='));
    return equals < 0 ? dexaro::ecma::propertySet(escape, QString())
                      : dexaro::ecma::propertySet(escape.left(equals), escape.mid(equals + 1));
}

QString fromCodePoints(const QList<uint> &codePoints)
{
    QString text;
    for (uint c : codePoints)
        text += QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
    return text;
}

// The Unicode version of the installed node's RegExp, empty without node.
QString nodeUnicodeVersion()
{
    if (!regex_test::nodeAvailable())
        return {};
    QProcess node;
    node.start(QStringLiteral("node"), {QStringLiteral("-p"), QStringLiteral("process.versions.unicode")});
    node.waitForFinished(30000);
    return QString::fromLatin1(node.readAllStandardOutput()).trimmed();
}

} // namespace

class TestUnicodeTables : public QObject
{
    Q_OBJECT

private slots:
    void propertyMembership_data()
    {
        QTest::addColumn<QString>("escape");
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<bool>("member");
        // Unicode 16.0 scripts.
        QTest::newRow("GARAY DIGIT ZERO is Garay") << "sc=Garay" << 0x10D40u << true;
        QTest::newRow("GARAY DIGIT ZERO is Nd") << "gc=Nd" << 0x10D40u << true;
        QTest::newRow("GARAY CAPITAL LETTER A is LC") << "LC" << 0x10D50u << true;
        QTest::newRow("GARAY MINUS SIGN is Sm") << "General_Category=Math_Symbol" << 0x10D8Fu << true;
        QTest::newRow("U+10D66 in the Garay block is unassigned") << "Cn" << 0x10D66u << true;
        QTest::newRow("U+10D66 is not Garay") << "Script=Gara" << 0x10D66u << false;
        QTest::newRow("U+10D66 is not Assigned") << "Assigned" << 0x10D66u << false;
        QTest::newRow("SUNUWAR LETTER DEVI is Sunuwar") << "sc=Sunu" << 0x11BC0u << true;
        QTest::newRow("SUNUWAR DIGIT NINE is a digit") << "gc=digit" << 0x11BF9u << true;
        QTest::newRow("TODHRI LETTER A is Todhri") << "sc=Todhri" << 0x105C0u << true;
        QTest::newRow("TODHRI LETTER OO is Lo") << "Lo" << 0x105F3u << true;
        QTest::newRow("KIRAT RAI SIGN ANUSVARA is Lm") << "gc=Lm" << 0x16D40u << true;
        QTest::newRow("KIRAT RAI DIGIT NINE is Kirat Rai") << "sc=Krai" << 0x16D79u << true;
        QTest::newRow("OL ONAL LETTER O is Ol Onal") << "sc=Ol_Onal" << 0x1E5D0u << true;
        QTest::newRow("OL ONAL ABBREVIATION SIGN is Po") << "gc=Po" << 0x1E5FFu << true;
        QTest::newRow("GURUNG KHEMA LETTER A is Gurung Khema") << "sc=Gukh" << 0x16100u << true;
        QTest::newRow("TULU-TIGALARI LETTER A is Tulu-Tigalari") << "sc=Tutg" << 0x11380u << true;
        QTest::newRow("CYRILLIC CAPITAL LETTER TJE is Lu") << "Lu" << 0x1C89u << true;
        QTest::newRow("LATIN CAPITAL LETTER RAMS HORN is Latin") << "sc=Latn" << 0xA7CBu << true;
        // Unicode 17.0 scripts.
        QTest::newRow("SIDETIC LETTER N01 is Sidetic") << "sc=Sidetic" << 0x10940u << true;
        QTest::newRow("SIDETIC LETTER N01 is a letter") << "L" << 0x10940u << true;
        QTest::newRow("U+1095A after Sidetic is unassigned") << "gc=Unassigned" << 0x1095Au << true;
        QTest::newRow("TOLONG SIKI LETTER I is Tolong Siki") << "sc=Tols" << 0x11DB0u << true;
        QTest::newRow("TOLONG SIKI DIGIT NINE is Nd") << "Decimal_Number" << 0x11DE9u << true;
        QTest::newRow("BERIA ERFE CAPITAL LETTER ARKAB is Lu") << "Uppercase_Letter" << 0x16EA0u << true;
        QTest::newRow("BERIA ERFE SMALL LETTER AY is Ll") << "Ll" << 0x16ED3u << true;
        QTest::newRow("BERIA ERFE SMALL LETTER AY is Beria Erfe") << "sc=Berf" << 0x16ED3u << true;
        QTest::newRow("TAI YO LETTER LOW KO is Tai Yo") << "sc=Tai_Yo" << 0x1E6C0u << true;
        QTest::newRow("TAI YO XAM LAI is Lm") << "Lm" << 0x1E6FFu << true;
        // Binary properties of the new characters.
        QTest::newRow("GARAY CAPITAL LETTER A is ID_Start") << "ID_Start" << 0x10D50u << true;
        QTest::newRow("GARAY DIGIT ZERO is not ID_Start") << "IDS" << 0x10D40u << false;
        QTest::newRow("GARAY DIGIT ZERO is ID_Continue") << "ID_Continue" << 0x10D40u << true;
        QTest::newRow("BERIA ERFE CAPITAL LETTER ARKAB changes when casefolded")
            << "CWCF" << 0x16EA0u << true;
        QTest::newRow("BERIA ERFE SMALL LETTER AY is Lowercase") << "Lower" << 0x16ED3u << true;
        QTest::newRow("FACE WITH BAGS UNDER EYES is Emoji_Presentation") << "EPres" << 0x1FAE9u << true;
        QTest::newRow("DISTORTED FACE is Extended_Pictographic") << "ExtPict" << 0x1FAEAu << true;
        // Script_Extensions beside Script.
        QTest::newRow("ARABIC COMMA: Garay by extension") << "scx=Garay" << 0x060Cu << true;
        QTest::newRow("ARABIC COMMA: not Garay by script") << "sc=Garay" << 0x060Cu << false;
        QTest::newRow("ARABIC COMMA: Common by script") << "sc=Zyyy" << 0x060Cu << true;
        QTest::newRow("ARABIC COMMA: not Common by extension") << "scx=Common" << 0x060Cu << false;
        QTest::newRow("DEVANAGARI DANDA: Ol Onal by extension")
            << "Script_Extensions=Onao" << 0x0964u << true;
        QTest::newRow("DEVANAGARI DOUBLE DANDA: Gurung Khema by extension") << "scx=Gukh" << 0x0965u << true;
        QTest::newRow("KANNADA DIGIT ZERO: Tulu-Tigalari by extension")
            << "scx=Tulu_Tigalari" << 0x0CE6u << true;
        QTest::newRow("KANNADA DIGIT ZERO: Kannada by script") << "sc=Knda" << 0x0CE6u << true;
        QTest::newRow("COMBINING GRAVE ACCENT: Sunuwar by extension") << "scx=Sunuwar" << 0x0300u << true;
        QTest::newRow("COMBINING GRAVE ACCENT: Inherited by script") << "sc=Qaai" << 0x0300u << true;
        QTest::newRow("GARAY DIGIT ZERO: Garay by extension too") << "scx=Gara" << 0x10D40u << true;
    }

    void propertyMembership()
    {
        QFETCH(QString, escape);
        QFETCH(uint, codePoint);
        QFETCH(bool, member);
        const auto set = propertyCodePoints(escape);
        QVERIFY2(set, "the property is not known");
        QCOMPARE(set->contains(char32_t(codePoint)), member);
    }

    // The same through the engine, the way a user types it.
    void newCharactersMatchInPatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("match");
        const QString garayWord = fromCodePoints({0x10D50, 0x10D71, 0x10D72});
        QTest::newRow("a Garay word is all letters") << "\\p{L}+"
                                                     << " " + garayWord + " " << garayWord;
        QTest::newRow("group name in Beria Erfe")
            << QString("(?<%1>x)\\k<%1>").arg(fromCodePoints({0x16EA0, 0x16EBB})) << "axxb"
            << "xx";
        QTest::newRow("Tai Yo then Sidetic")
            << "\\p{sc=Tayo}\\p{sc=Sidt}" << fromCodePoints({0x1E6C0, 0x1E6C0, 0x10940, 0x41})
            << fromCodePoints({0x1E6C0, 0x10940});
    }

    void newCharactersMatchInPatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(QString, match);
        dexaro::EcmaRegex::Flags flags;
        flags.unicode = true;
        try {
            const auto found = dexaro::EcmaRegex::compile(pattern, flags).exec(text, 0);
            QVERIFY(found);
            QCOMPARE(text.mid(found->start(), found->end() - found->start()), match);
        } catch (const dexaro::RegexSyntaxError &error) {
            QFAIL(qPrintable(error.message()));
        }
    }

    void caseMapping_data()
    {
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<uint>("folded");          // simple case folding (u and v flags)
        QTest::addColumn<uint>("legacyCanonical"); // without u: one-unit upper case, not into ASCII
        // Pairs added in Unicode 16.0 and 17.0.
        QTest::newRow("LATIN CAPITAL LETTER RAMS HORN") << 0xA7CBu << 0x0264u << 0xA7CBu;
        QTest::newRow("LATIN SMALL LETTER RAMS HORN") << 0x0264u << 0x0264u << 0xA7CBu;
        QTest::newRow("LATIN SMALL LETTER LAMBDA WITH STROKE") << 0x019Bu << 0x019Bu << 0xA7DCu;
        QTest::newRow("CYRILLIC CAPITAL LETTER TJE") << 0x1C89u << 0x1C8Au << 0x1C89u;
        QTest::newRow("CYRILLIC SMALL LETTER TJE") << 0x1C8Au << 0x1C8Au << 0x1C89u;
        QTest::newRow("LATIN SMALL LETTER DOUBLE THORN") << 0xA7D3u << 0xA7D3u << 0xA7D2u;
        QTest::newRow("GARAY CAPITAL LETTER A") << 0x10D50u << 0x10D70u << 0x10D50u;
        QTest::newRow("GARAY SMALL LETTER OLD NA (outside the BMP: no legacy mapping)")
            << 0x10D85u << 0x10D85u << 0x10D85u;
        QTest::newRow("BERIA ERFE CAPITAL LETTER AY") << 0x16EB8u << 0x16ED3u << 0x16EB8u;
        // Older characters whose mappings take care.
        QTest::newRow("KELVIN SIGN folds to k") << 0x212Au << 0x006Bu << 0x212Au;
        QTest::newRow("k") << 0x006Bu << 0x006Bu << 0x004Bu;
        QTest::newRow("LONG S: upper case S is ASCII") << 0x017Fu << 0x0073u << 0x017Fu;
        QTest::newRow("DOTLESS I: upper case I is ASCII") << 0x0131u << 0x0131u << 0x0131u;
        QTest::newRow("SHARP S: upper case is two letters") << 0x00DFu << 0x00DFu << 0x00DFu;
        QTest::newRow("CAPITAL SHARP S folds to sharp s") << 0x1E9Eu << 0x00DFu << 0x1E9Eu;
        QTest::newRow("GREEK ALPHA WITH PSILI AND YPOGEGRAMMENI: full upper case is two")
            << 0x1F80u << 0x1F80u << 0x1F80u;
        QTest::newRow("GREEK CAPITAL ALPHA WITH PSILI AND PROSGEGRAMMENI") << 0x1F88u << 0x1F80u << 0x1F88u;
        QTest::newRow("MICRO SIGN") << 0x00B5u << 0x03BCu << 0x039Cu;
        QTest::newRow("DZ WITH CARON, title case") << 0x01C5u << 0x01C6u << 0x01C4u;
        QTest::newRow("LATIN SMALL LETTER A WITH MACRON") << 0x0101u << 0x0101u << 0x0100u;
        QTest::newRow("LATIN CAPITAL LETTER A WITH MACRON") << 0x0100u << 0x0101u << 0x0100u;
        QTest::newRow("CAPITAL I WITH DOT ABOVE: only a Turkic folding") << 0x0130u << 0x0130u << 0x0130u;
        QTest::newRow("GREEK FINAL SIGMA") << 0x03C2u << 0x03C3u << 0x03A3u;
        QTest::newRow("DESERET CAPITAL LONG I") << 0x10400u << 0x10428u << 0x10400u;
    }

    void caseMapping()
    {
        QFETCH(uint, codePoint);
        QFETCH(uint, folded);
        QFETCH(uint, legacyCanonical);
        QCOMPARE(uint(dexaro::ecma::canonicalize(char32_t(codePoint), true)), folded);
        QCOMPARE(uint(dexaro::ecma::canonicalize(char32_t(codePoint), false)), legacyCanonical);
        // Every character is among the variants of its own canonical form.
        const auto variants = dexaro::ecma::caseVariants(folded, true);
        QVERIFY(std::find(variants.begin(), variants.end(), char32_t(codePoint)) != variants.end());
    }

    void emojiSequences_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<uint>>("sequence");
        QTest::addColumn<bool>("member");
        QTest::newRow("FACE WITH BAGS UNDER EYES (Emoji 16.0)")
            << "RGI_Emoji" << QList<uint>{0x1FAE9} << true;
        QTest::newRow("flag of Sark (Emoji 16.0)") << "RGI_Emoji" << QList<uint>{0x1F1E8, 0x1F1F6} << true;
        QTest::newRow("flag of Sark is a flag sequence")
            << "RGI_Emoji_Flag_Sequence" << QList<uint>{0x1F1E8, 0x1F1F6} << true;
        QTest::newRow("DISTORTED FACE (Emoji 17.0)") << "Basic_Emoji" << QList<uint>{0x1FAEA} << true;
        QTest::newRow("TREASURE CHEST (Emoji 17.0)") << "RGI_Emoji" << QList<uint>{0x1FA8E} << true;
        QTest::newRow("men with bunny ears, two skin tones (Emoji 17.0)")
            << "RGI_Emoji_ZWJ_Sequence"
            << QList<uint>{0x1F468, 0x1F3FB, 0x200D, 0x1F430, 0x200D, 0x1F468, 0x1F3FC} << true;
        QTest::newRow("the same in RGI_Emoji")
            << "RGI_Emoji" << QList<uint>{0x1F468, 0x1F3FB, 0x200D, 0x1F430, 0x200D, 0x1F468, 0x1F3FC}
            << true;
        QTest::newRow("two regional indicators A is no flag")
            << "RGI_Emoji" << QList<uint>{0x1F1E6, 0x1F1E6} << false;
        QTest::newRow("a flag is no ZWJ sequence")
            << "RGI_Emoji_ZWJ_Sequence" << QList<uint>{0x1F1E8, 0x1F1F6} << false;
        QTest::newRow("keycap 1") << "Emoji_Keycap_Sequence" << QList<uint>{0x31, 0xFE0F, 0x20E3} << true;
        QTest::newRow("unassigned U+1FAFF") << "RGI_Emoji" << QList<uint>{0x1FAFF} << false;
    }

    void emojiSequences()
    {
        QFETCH(QString, name);
        QFETCH(QList<uint>, sequence);
        QFETCH(bool, member);
        CharSet characters;
        std::vector<std::u32string> strings;
        QVERIFY(dexaro::ecma::propertyOfStrings(name, characters, strings));
        bool found = false;
        if (sequence.size() == 1)
            found = characters.contains(char32_t(sequence.front()));
        else
            found = std::find(strings.begin(), strings.end(),
                              std::u32string(sequence.begin(), sequence.end())) != strings.end();
        QCOMPARE(found, member);
    }

    // Patterns over characters added in Unicode 16.0 and 17.0, compared with
    // JavaScript itself; only a node with the same Unicode version can judge
    // them (Debian's node 18 has Unicode 15).
    void newCharactersAgreeWithNode()
    {
        const QString version = nodeUnicodeVersion();
        if (version != QLatin1String("17.0"))
            QSKIP(qPrintable(QStringLiteral("node's RegExp has Unicode %1, not 17.0").arg(version)));
        const QString text =
            fromCodePoints({0x10D50, 0x10D71, 0x10D40, 0x10D66, 0x10D8F, 0x20,    0x060C,  0x0964,  0x0CE6,
                            0x0300,  0x20,    0x11BC0, 0x105C0, 0x16D40, 0x1E5D0, 0x16100, 0x11380, 0x20,
                            0x10940, 0x11DB0, 0x16EA0, 0x16EBB, 0x16ED3, 0x1E6C0, 0x1E6FF, 0x20,    0xA7CB,
                            0x0264,  0x1C89,  0x1C8A,  0xA7D2,  0xA7D3,  0x019B,  0xA7DC,  0x20,    0x1FAE9,
                            0x1FAEA, 0x1F1E8, 0x1F1F6, 0x1F468, 0x1F3FB, 0x200D,  0x1F430, 0x200D,  0x1F468,
                            0x1F3FC, 0x1F1E6, 0x1F1E6, 0x20,    0x41,    0x61,    0x212A});
        const QStringList unicodePatterns = {"\\p{L}+",
                                             "\\p{Lu}",
                                             "\\p{Ll}+",
                                             "\\p{LC}+",
                                             "\\p{Nd}",
                                             "\\p{Cn}",
                                             "\\P{Assigned}",
                                             "\\p{Lm}",
                                             "\\p{sc=Gara}+",
                                             "\\p{scx=Gara}",
                                             "\\p{scx=Onao}|\\p{scx=Tutg}|\\p{scx=Sunu}",
                                             "\\p{sc=Zyyy}",
                                             "\\p{Script=Beria_Erfe}+",
                                             "\\p{sc=Sidetic}\\p{sc=Tols}",
                                             "\\p{ID_Start}+",
                                             "\\p{ID_Continue}+",
                                             "\\p{Emoji_Presentation}",
                                             "\\p{ExtPict}",
                                             "\\p{CWCF}",
                                             "\\p{Lower}+",
                                             "\\w+",
                                             "\\u{10D50}",
                                             "\\u{16EBB}",
                                             "\\u{A7CB}|\\u{1C8A}",
                                             "[\\u{A7D2}-\\u{A7DC}]+",
                                             "[^\\p{L}\\s]+"};
        const QStringList setPatterns = {
            "\\p{RGI_Emoji}",   "\\p{RGI_Emoji_Flag_Sequence}", "\\p{RGI_Emoji_ZWJ_Sequence}",
            "\\p{Basic_Emoji}", "[\\p{L}--\\p{sc=Latn}]+",      "[\\p{Lu}&&\\p{sc=Gara}]"};
        // Without u the i flag maps BMP units by their upper case.
        const QStringList legacyPatterns = {"\\u0264", "\\u1C89", "\\uA7D3+", "\\u019B", "[\\u0264-\\u0265]"};
        QList<regex_test::Case> cases;
        for (const QString &pattern : unicodePatterns)
            for (const char *flags : {"u", "iu"})
                cases.append({pattern, flags, text});
        for (const QString &pattern : setPatterns)
            for (const char *flags : {"v", "iv"})
                cases.append({pattern, flags, text});
        for (const QString &pattern : legacyPatterns)
            cases.append({pattern, "i", text});
        const QJsonArray expected = regex_test::nodeResults(cases);
        QCOMPARE(expected.size(), cases.size());
        for (qsizetype i = 0; i < cases.size(); ++i)
            QVERIFY2(regex_test::engineResult(cases[i]) == expected[i],
                     qPrintable(QStringLiteral("/%1/%2: node %3")
                                    .arg(cases[i].pattern, cases[i].flags,
                                         QString::fromUtf8(QJsonDocument(QJsonArray{expected[i]})
                                                               .toJson(QJsonDocument::Compact)))));
    }

    // The tables agree, range for range, with the package's own lines.
    void tablesAgreeWithPackageLines()
    {
        QFile fixture(qEnvironmentVariable("DEXARO_SOURCE_DIR") +
                      QStringLiteral("/tests/core/regex/fixtures/unicode17-ranges.txt"));
        QVERIFY2(fixture.open(QIODevice::ReadOnly), qPrintable(fixture.fileName()));
        static const QRegularExpression line(
            QStringLiteral("^([^\\t]+)\\texport default decodeRanges\\('([^']*)'\\);$"));
        int checked = 0;
        for (const QByteArray &text : fixture.readAll().split('\n')) {
            if (text.isEmpty() || text.startsWith('#'))
                continue;
            const QRegularExpressionMatch match = line.match(QString::fromLatin1(text));
            QVERIFY2(match.hasMatch(), text.constData());
            const auto set = propertyCodePoints(match.captured(1));
            QVERIFY2(set, qPrintable(match.captured(1)));
            const std::vector<CharSet::Range> expected = decodePackageRanges(match.captured(2).toLatin1());
            QVERIFY2(set->ranges() == expected, qPrintable(match.captured(1)));
            ++checked;
        }
        QVERIFY(checked >= 5);
    }

    // Names are taken exactly as the Unicode tables spell them.
    void namesAreExact_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("known");
        QTest::newRow("new script, long name") << "Script"
                                               << "Tolong_Siki" << true;
        QTest::newRow("new script, ISO code") << "sc"
                                              << "Tols" << true;
        QTest::newRow("new script, lower case") << "sc"
                                                << "tols" << false;
        QTest::newRow("new script without underscore") << "sc"
                                                       << "TolongSiki" << false;
        QTest::newRow("Katakana_Or_Hiragana has no characters") << "sc"
                                                                << "Hrkt" << false;
        QTest::newRow("a block is no script") << "sc"
                                              << "Basic_Latin" << false;
        QTest::newRow("Coptic's other alias") << "scx"
                                              << "Qaac" << true;
        QTest::newRow("General_Category alias") << "gc"
                                                << "punct" << true;
        QTest::newRow("a binary property is no category") << "gc"
                                                          << "Alphabetic" << false;
        QTest::newRow("lone binary property") << "Alpha" << QString() << true;
        QTest::newRow("lone script is not accepted") << "Latin" << QString() << false;
        QTest::newRow("binary property with a value") << "Alphabetic"
                                                      << "Y" << false;
        QTest::newRow("property outside ECMAScript's list") << "IDS_Unary_Operator" << QString() << false;
        QTest::newRow("non-binary property alone") << "Block" << QString() << false;
    }

    void namesAreExact()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, known);
        QCOMPARE(dexaro::ecma::propertySet(name, value).has_value(), known);
    }

    void identifierCharacters_data()
    {
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("part");
        QTest::newRow("dollar") << uint('$') << true << true;
        QTest::newRow("underscore") << uint('_') << true << true;
        QTest::newRow("digit") << uint('7') << false << true;
        QTest::newRow("ZWNJ") << 0x200Cu << false << true;
        QTest::newRow("ZWJ") << 0x200Du << false << true;
        QTest::newRow("hyphen") << uint('-') << false << false;
        QTest::newRow("SIDETIC LETTER N01") << 0x10940u << true << true;
        QTest::newRow("TOLONG SIKI DIGIT NINE") << 0x11DE9u << false << true;
        QTest::newRow("unassigned U+10D66") << 0x10D66u << false << false;
    }

    void identifierCharacters()
    {
        QFETCH(uint, codePoint);
        QFETCH(bool, start);
        QFETCH(bool, part);
        QCOMPARE(dexaro::ecma::isIdentifierStart(char32_t(codePoint)), start);
        QCOMPARE(dexaro::ecma::isIdentifierPart(char32_t(codePoint)), part);
    }
};

QTEST_GUILESS_MAIN(TestUnicodeTables)
#include "tst_unicode_tables.moc"
