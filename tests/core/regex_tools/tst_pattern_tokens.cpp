/*
 * Checks how regular expression patterns are split into tokens, how brackets pair up around a
 * cursor, and where a compile error sits in its pattern. Token lists are flattened to strings, so
 * a row can state its whole expectation on one line. Tables that depend on the mode store it as an
 * int, which the test casts back before tokenizing. The error test first lets RegexEngine reject
 * the pattern, then hands the resulting message, with the same pattern and flags, to PatternError,
 * which must find the offending piece.
 */
#include "core/regex_tools/PatternError.h"
#include "core/regex_tools/PatternTokens.h"
#include "core/regex_tools/RegexEngine.h"

#include <QtTest>

using namespace dexaro;

namespace {

// The modes exclude each other: unicode stands for the u flag, sets for the v flag and plain for
// neither. The tables carry a mode as an int, which addColumn and QFETCH accept without
// registering a metatype.
enum Mode { plain, unicode, sets };

// There is no default branch, so a compiler that warns about unhandled enum values can point out a
// kind added later. Such a kind would fall through to the return after the switch and print with
// an empty prefix, as in ":a".
QString kindName(PatternTokenKind kind)
{
    switch (kind) {
    case PatternTokenKind::literal:
        return QStringLiteral("lit");
    case PatternTokenKind::group:
        return QStringLiteral("grp");
    case PatternTokenKind::characterClass:
        return QStringLiteral("cls");
    case PatternTokenKind::classOperator:
        return QStringLiteral("op");
    case PatternTokenKind::quantifier:
        return QStringLiteral("qnt");
    case PatternTokenKind::escape:
        return QStringLiteral("esc");
    case PatternTokenKind::backReference:
        return QStringLiteral("ref");
    case PatternTokenKind::anchor:
        return QStringLiteral("anc");
    case PatternTokenKind::alternation:
        return QStringLiteral("alt");
    case PatternTokenKind::invalid:
        return QStringLiteral("BAD");
    }
    return {};
}

PatternTokens tokenize(const QString &pattern, Mode mode)
{
    // At most one of the two flags is true, and plain leaves both false.
    return PatternTokens::tokenize(pattern, mode == unicode, mode == sets);
}

// "kind:text" per token, a capture group's number after a '#'.
QString describe(const QString &pattern, const PatternTokens &tokens)
{
    // A token's range is half open, so its text has length end - start. For "(a)" the parts are
    // "grp:(#1", "lit:a" and "grp:)#1", joined by spaces. A pattern without tokens gives an empty
    // string, which the "empty" row relies on.
    QStringList parts;
    for (const PatternToken &token : tokens.tokens()) {
        QString part =
            kindName(token.kind) + QLatin1Char(':') + pattern.mid(token.start, token.end - token.start);
        // Zero means that no capture group number applies, so lookarounds and modifier groups
        // print without one. Both parentheses of a capture group carry its number.
        if (token.group > 0)
            part += QLatin1Char('#') + QString::number(token.group);
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot it is named after, which then runs once per row. The names of such a pair must
// therefore stay in step.
class TestPatternTokens : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expected");

        QTest::newRow("groups, escapes, alternation") << "(\\w+)@(com|org)" << int(plain)
                                                      << "grp:(#1 cls:\\w qnt:+ grp:)#1 lit:@ grp:(#2 lit:c "
                                                         "lit:o lit:m alt:| lit:o lit:r lit:g grp:)#2";
        QTest::newRow("lazy and counted quantifiers")
            << "a+?b{2,3}?c{4,}" << int(plain) << "lit:a qnt:+? lit:b qnt:{2,3}? lit:c qnt:{4,}";
        // A quantifier needs something before it in the same alternative: the star opens the
        // pattern and the question mark follows the bar, so both are invalid.
        QTest::newRow("nothing to repeat") << "*a|?" << int(plain) << "BAD:* lit:a alt:| BAD:?";
        QTest::newRow("repeated quantifier") << "a**" << int(plain) << "lit:a qnt:* BAD:*";
        QTest::newRow("anchor takes no quantifier") << "^*" << int(plain) << "anc:^ BAD:*";
        // Without a lower bound the braces form no quantifier. Plain mode then reads every
        // character as a literal, while u mode, in the next row, rejects both braces.
        QTest::newRow("brace that is no quantifier, legacy")
            << "a{,2}" << int(plain) << "lit:a lit:{ lit:, lit:2 lit:}";
        QTest::newRow("brace that is no quantifier, unicode")
            << "a{,2}" << int(unicode) << "lit:a BAD:{ lit:, lit:2 BAD:}";
        // The same character plays two parts: between a and z the hyphen is the range operator,
        // but just before the closing bracket it is an ordinary member.
        QTest::newRow("class with range and shorthand")
            << "[a-z\\d-]" << int(plain) << "cls:[ cls:a op:- cls:z cls:\\d cls:- cls:]";
        QTest::newRow("negated class, dot") << "[^.]." << int(plain) << "cls:[^ cls:. cls:] cls:.";
        // As in JavaScript, a bracket right after the opening one closes the class, so the rest of
        // the pattern is read as literals.
        QTest::newRow("empty class closes at once") << "[]a]" << int(plain) << "cls:[ cls:] lit:a lit:]";
        QTest::newRow("bracket inside a legacy class is a member")
            << "[[a]" << int(plain) << "cls:[ cls:[ cls:a cls:]";
        QTest::newRow("nested classes and difference under v")
            << "[[a-z]--[aeiou]]" << int(sets)
            << "cls:[ cls:[ cls:a op:- cls:z cls:] op:-- cls:[ cls:a cls:e cls:i cls:o cls:u cls:] cls:]";
        QTest::newRow("intersection and strings under v")
            << "[\\w&&\\q{ab|c}]" << int(sets)
            << "cls:[ cls:\\w op:&& esc:\\q{ cls:a cls:b op:| cls:c esc:} cls:]";
        QTest::newRow("reserved double punctuator under v")
            << "[a!!b]" << int(sets) << "cls:[ cls:a BAD:!! cls:b cls:]";
        QTest::newRow("unescaped parenthesis in a v class") << "[(]" << int(sets) << "cls:[ BAD:( cls:]";
        QTest::newRow("property under unicode")
            << "\\p{L}\\P{Lu}" << int(unicode) << "esc:\\p{L} esc:\\P{Lu}";
        QTest::newRow("property is a plain letter without u")
            << "\\p{L}" << int(plain) << "esc:\\p lit:{ lit:L lit:}";
        QTest::newRow("unterminated property") << "\\p{Lu" << int(unicode) << "BAD:\\p{Lu";
        QTest::newRow("code point escapes") << "\\u{1F600}\\u0041\\x41\\cJ\\0" << int(unicode)
                                            << "esc:\\u{1F600} esc:\\u0041 esc:\\x41 esc:\\cJ esc:\\0";
        QTest::newRow("short hex escapes")
            << "\\x4g\\u12" << int(plain) << "esc:\\x lit:4 lit:g esc:\\u lit:1 lit:2";
        QTest::newRow("short hex escapes are errors with u")
            << "\\x4g" << int(unicode) << "BAD:\\x lit:4 lit:g";
        QTest::newRow("identity escape") << "\\.\\q" << int(plain) << "esc:\\. esc:\\q";
        QTest::newRow("identity escape of a letter is an error with u")
            << "\\.\\q" << int(unicode) << "esc:\\. BAD:\\q";
        // With no letter after \c, the backslash becomes a literal of its own and the c is read
        // again as a separate token.
        QTest::newRow("lone \\c is a backslash") << "\\c1" << int(plain) << "lit:\\ lit:c lit:1";
        // The pattern has one group, so \1 refers back to it, while \2 exceeds the count and falls
        // back to a plain escape.
        QTest::newRow("back reference")
            << "(a)\\1\\2" << int(plain) << "grp:(#1 lit:a grp:)#1 ref:\\1 esc:\\2";
        QTest::newRow("back reference beyond the groups with u")
            << "(a)\\2" << int(unicode) << "grp:(#1 lit:a grp:)#1 BAD:\\2";
        // Octal escapes stop before a digit that is not octal or that would take the value past
        // 255. \377 is exactly 255, but \400 would be 256, so the escape keeps \40 and the last 0
        // becomes a literal.
        QTest::newRow("legacy octal")
            << "\\08\\377\\400" << int(plain) << "esc:\\0 lit:8 esc:\\377 esc:\\40 lit:0";
        QTest::newRow("named group and reference")
            << "(?<year>\\d{4})-\\k<year>" << int(plain)
            << "grp:(?<year>#1 cls:\\d qnt:{4} grp:)#1 lit:- ref:\\k<year>";
        QTest::newRow("\\k is a plain k without named groups")
            << "\\k<a>" << int(plain) << "esc:\\k lit:< lit:a lit:>";
        // The number of groups in the whole pattern decides, so \1 is a reference even though its
        // group opens later.
        QTest::newRow("forward reference counts later groups")
            << "\\1(a)" << int(plain) << "ref:\\1 grp:(#1 lit:a grp:)#1";
        QTest::newRow("lookarounds")
            << "(?=a)(?!b)(?<=c)(?<!d)" << int(plain)
            << "grp:(?= lit:a grp:) grp:(?! lit:b grp:) grp:(?<= lit:c grp:) grp:(?<! lit:d grp:)";
        QTest::newRow("lookbehind takes no quantifier")
            << "(?<=a)*" << int(plain) << "grp:(?<= lit:a grp:) BAD:*";
        QTest::newRow("lookahead takes a quantifier only without u")
            << "(?=a)?" << int(plain) << "grp:(?= lit:a grp:) qnt:?";
        QTest::newRow("lookahead quantified with u")
            << "(?=a)?" << int(unicode) << "grp:(?= lit:a grp:) BAD:?";
        QTest::newRow("modifiers") << "(?i:a)(?-i:b)(?ms-i:c)" << int(plain)
                                   << "grp:(?i: lit:a grp:) grp:(?-i: lit:b grp:) grp:(?ms-i: lit:c grp:)";
        QTest::newRow("unknown group kind") << "(?x)" << int(plain) << "BAD:(? lit:x BAD:)";
        // The broken opener still takes group number 1, and its closing parenthesis is marked
        // invalid along with it.
        QTest::newRow("unclosed group name") << "(?<ab)" << int(plain) << "BAD:(?<ab#1 BAD:)#1";
        QTest::newRow("anchors") << "^a$\\b\\B" << int(plain) << "anc:^ lit:a anc:$ anc:\\b anc:\\B";
        // Openers that are never closed keep their normal kind here; errorColumn covers how they
        // are reported.
        QTest::newRow("unterminated group and class") << "(a[b" << int(plain) << "grp:(#1 lit:a cls:[ cls:b";
        QTest::newRow("unmatched close") << "a)" << int(plain) << "lit:a BAD:)";
        QTest::newRow("trailing backslash") << "a\\" << int(unicode) << "lit:a BAD:\\";
        QTest::newRow("trailing backslash in a class") << "[\\" << int(sets) << "cls:[ BAD:\\";
        // The emoji takes two UTF-16 units but must form one token, so the plus repeats the whole
        // character and the escaped form spans three units.
        QTest::newRow("surrogate pairs stay whole")
            << QString::fromUtf8("\xF0\x9F\x98\x80+\\\xF0\x9F\x98\x80") << int(plain)
            << QString::fromUtf8("lit:\xF0\x9F\x98\x80 qnt:+ esc:\\\xF0\x9F\x98\x80");
        QTest::newRow("empty") << "" << int(plain) << "";
    }

    void tokens()
    {
        QFETCH(QString, pattern);
        QFETCH(int, mode);
        QFETCH(QString, expected);
        QCOMPARE(describe(pattern, tokenize(pattern, Mode(mode))), expected);
    }

    void bracketAt_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("close");
        // Cursor 5 lies between the two closing parentheses. The character before it, at index 4,
        // is preferred, so the inner pair 2 and 4 is expected rather than the outer pair.
        QTest::newRow("after a closing parenthesis") << "(a(b))" << int(plain) << 5 << 2 << 4;
        QTest::newRow("before an opening parenthesis") << "x(a)" << int(plain) << 1 << 1 << 3;
        QTest::newRow("the one before the cursor wins") << "(a)(b)" << int(plain) << 3 << 0 << 2;
        QTest::newRow("class") << "[a-z]+" << int(plain) << 5 << 0 << 4;
        QTest::newRow("nested v class") << "[a[bc]]" << int(sets) << 3 << 2 << 5;
        QTest::newRow("quantifier braces") << "a{2,3}" << int(plain) << 2 << 1 << 5;
        QTest::newRow("property braces") << "\\p{L}" << int(unicode) << 5 << 2 << 4;
        // A side without a partner is reported as -1 instead of dropping the bracket altogether;
        // the next row shows the same for a missing opener.
        QTest::newRow("unclosed") << "(ab" << int(plain) << 1 << 0 << -1;
        QTest::newRow("unopened") << "ab)" << int(plain) << 3 << -1 << 2;
        QTest::newRow("escaped parenthesis is no bracket") << "\\(a)" << int(plain) << 4 << -1 << 3;
        // The parenthesis before the cursor is a class member and does not count, so the search
        // moves on to the closing bracket at index 2, which pairs with index 0.
        QTest::newRow("parenthesis inside a class is no bracket") << "[(]" << int(plain) << 2 << 0 << 2;
    }

    void bracketAt()
    {
        QFETCH(QString, pattern);
        QFETCH(int, mode);
        QFETCH(int, cursor);
        QFETCH(int, open);
        QFETCH(int, close);
        const std::optional<PatternBracket> bracket = tokenize(pattern, Mode(mode)).bracketAt(cursor);
        // QVERIFY returns from the test on failure, so the optional is dereferenced below only
        // when it holds a value.
        QVERIFY(bracket.has_value());
        // The extra parentheses keep the preprocessor from splitting the braced initializer at its
        // comma into two macro arguments.
        QCOMPARE(*bracket, (PatternBracket{open, close}));
    }

    void noBracketAtPlainText()
    {
        // Cursor 1 lies between a and b; the parenthesis at index 2 is one character too far away.
        // An empty pattern has no character on either side.
        QVERIFY(!tokenize(QStringLiteral("ab(c)"), plain).bracketAt(1).has_value());
        QVERIFY(!tokenize(QString(), plain).bracketAt(0).has_value());
    }

    // Whatever the input, the tokens cover it in order without gaps.
    void tokensCoverEveryPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("open brackets") << "((([[[{{{\\p{\\u{\\q{";
        QTest::newRow("close brackets") << ")))]]]}}}";
        QTest::newRow("lone surrogates") << QString(QChar(0xD800)) + QStringLiteral("\\") + QChar(0xDC00);
        // Under v each of the 5000 brackets opens another nested class, which exercises great
        // depth.
        QTest::newRow("deep v classes") << QString(5000, QLatin1Char('[')) + QStringLiteral("a--b&&");
        QTest::newRow("huge back reference") << "\\99999999999999999999";
        QTest::newRow("names left open") << "(?<a(?<\\k<";
    }

    void tokensCoverEveryPattern()
    {
        QFETCH(QString, pattern);
        // Each pattern runs in all three modes, so this table needs no mode column.
        for (const Mode mode : {plain, unicode, sets}) {
            const PatternTokens tokens = tokenize(pattern, mode);
            // Holds the end of the previous token. Starting exactly there rules out gaps and
            // overlaps, a positive length rules out empty tokens, and the final comparison with
            // the pattern size rules out a lost tail.
            qsizetype at = 0;
            for (const PatternToken &token : tokens.tokens()) {
                QCOMPARE(token.start, at);
                QVERIFY(token.end > token.start);
                at = token.end;
            }
            QCOMPARE(at, pattern.size());
            for (const PatternBracket &bracket : tokens.brackets())
                QVERIFY(bracket.open < pattern.size() && bracket.close < pattern.size());
        }
    }

    void errorColumn_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("marked");
        QTest::newRow("unterminated group") << "a(b" << int(plain) << "Unterminated group" << 2 << "(";
        // The parentheses at indexes 0 and 5 both stay open. The later one is reported, and since
        // columns start at 1 it is column 6.
        QTest::newRow("innermost unterminated group")
            << "(a(b)(c" << int(plain) << "Unterminated group" << 6 << "(";
        QTest::newRow("unmatched parenthesis") << "(a))b)" << int(plain) << "Unmatched ')'" << 4 << ")";
        QTest::newRow("unterminated class")
            << "ab[c" << int(plain) << "Unterminated character class" << 3 << "[";
        QTest::newRow("nothing to repeat") << "ab|*" << int(plain) << "Nothing to repeat" << 4 << "*";
        QTest::newRow("quantifier out of order")
            << "x{3,1}" << int(plain) << "numbers out of order in {} quantifier" << 2 << "{3,1}";
        QTest::newRow("error followed by more pattern")
            << "ab|*c(d)[e]f" << int(plain) << "Nothing to repeat" << 4 << "*";
        QTest::newRow("escape error before a group")
            << "a\\qb(c)" << int(unicode) << "Invalid escape" << 2 << "\\q";
        // The first group fills seven characters, so the repeated name starts at column 8. Both
        // groups sit in the same alternative, which is what makes the repetition an error.
        QTest::newRow("duplicate name")
            << "(?<n>a)(?<n>b)" << int(plain) << "Duplicate capture group name" << 8 << "(?<n>";
        QTest::newRow("unknown named reference")
            << "(?<y>a)\\k<x>" << int(plain) << "Invalid named capture referenced" << 8 << "\\k<x>";
        // The first property is valid and must be skipped; a search for the first \p would wrongly
        // give column 1.
        QTest::newRow("invalid property")
            << "\\p{L}\\p{Nope}" << int(unicode) << "Invalid property name" << 6 << "\\p{Nope}";
        QTest::newRow("invalid escape with u") << "ab\\q" << int(unicode) << "Invalid escape" << 3 << "\\q";
        QTest::newRow("lone brace with u") << "a}" << int(unicode) << "Lone quantifier brackets" << 2 << "}";
        // Two emoji take four UTF-16 units, so the parenthesis is at index 4 but in column 3.
        QTest::newRow("columns count characters") << QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80(")
                                                  << int(plain) << "Unterminated group" << 3 << "(";
    }

    void errorColumn()
    {
        QFETCH(QString, pattern);
        QFETCH(int, mode);
        QFETCH(QString, description);
        QFETCH(int, column);
        QFETCH(QString, marked);
        const RegexFlags flags =
            RegexFlags{}.copyWith(std::nullopt, std::nullopt, std::nullopt, mode == unicode, mode == sets);
        // Stays empty if compile throws nothing, in which case there is no error text to match the
        // row's description.
        QString message;
        try {
            RegexEngine::compile(pattern, flags);
        } catch (const ToolException &error) {
            message = error.message();
        }
        QCOMPARE(PatternError::shortDescription(message), description);
        // The flags must be those used to compile, because the same text can be valid in one mode
        // and an error in another, as \q is.
        const std::optional<PatternErrorSpot> spot = PatternError::locate(pattern, flags, message);
        QVERIFY(spot.has_value());
        QCOMPARE(spot->column, qsizetype(column));
        // Unlike the column, start and end are UTF-16 offsets and can be passed to mid directly.
        QCOMPARE(pattern.mid(spot->start, spot->end - spot->start), marked);
    }
};

QTEST_MAIN(TestPatternTokens)
#include "tst_pattern_tokens.moc"
