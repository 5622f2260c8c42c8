/*
 * Checks how single characters are classified and described, and how a whole string is split into
 * characters and summed up. A code point goes through charKinds::classify on its own, while text
 * goes through CharsetTools::inspect, which yields one CharInfo per character, and that list feeds
 * CharsetTools::summarize. Lone surrogates recur throughout, since a QString may hold them
 * although they have no UTF-8 form.
 */
#include "core/charset_tools/CharsetTools.h"

#include <QtTest>

using namespace dexaro;

class TestCharInspection : public QObject
{
    Q_OBJECT

private slots:
    void classifies_data();
    void classifies();
    void describesCharacters_data();
    void describesCharacters();
    void walksSurrogates();
    void summarizes();
};

void TestCharInspection::classifies_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<CharKind>("kind");
    // Tab counts as ascii although its code lies in the control range, unlike NUL and DEL below.
    QTest::newRow("tab") << 0x09u << CharKind::ascii;
    QTest::newRow("tilde") << 0x7Eu << CharKind::ascii;
    QTest::newRow("null") << 0x00u << CharKind::control;
    QTest::newRow("delete") << 0x7Fu << CharKind::control;
    QTest::newRow("last C1") << 0x9Fu << CharKind::control;
    QTest::newRow("e acute") << 0xE9u << CharKind::letter;
    QTest::newRow("no-break space") << 0xA0u << CharKind::space;
    QTest::newRow("ideographic space") << 0x3000u << CharKind::space;
    // Unicode files U+034F under nonspacing marks, so a test on the general category alone would
    // give combining. The invisible kind has to win.
    QTest::newRow("grapheme joiner is invisible") << 0x34Fu << CharKind::invisible;
    QTest::newRow("zero width space") << 0x200Bu << CharKind::invisible;
    QTest::newRow("tag character") << 0xE0041u << CharKind::invisible;
    // U+200F sits just four places after the zero width space but must come out as bidi, so this
    // block cannot be treated as one range.
    QTest::newRow("rtl mark") << 0x200Fu << CharKind::bidi;
    QTest::newRow("arabic letter mark") << 0x61Cu << CharKind::bidi;
    QTest::newRow("acute accent") << 0x301u << CharKind::combining;
    QTest::newRow("combining half mark") << 0xFE2Fu << CharKind::combining;
    QTest::newRow("snowman") << 0x2603u << CharKind::emoji;
    QTest::newRow("grinning face") << 0x1F600u << CharKind::emoji;
    QTest::newRow("private use") << 0xE000u << CharKind::privateUse;
    // The highest code point there is, so the private use range has to include its upper end.
    QTest::newRow("supplementary private use") << 0x10FFFFu << CharKind::privateUse;
    QTest::newRow("replacement") << 0xFFFDu << CharKind::replacement;
    QTest::newRow("surrogate") << 0xD83Du << CharKind::surrogate;
    // A dash is punctuation, yet the expected kind is letter: that kind also covers ordinary
    // non-ASCII characters that are not letters.
    QTest::newRow("em dash") << 0x2014u << CharKind::letter;
}

void TestCharInspection::classifies()
{
    QFETCH(uint, codePoint);
    QFETCH(CharKind, kind);
    QCOMPARE(charKinds::classify(codePoint), kind);
}

void TestCharInspection::describesCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("notation");
    QTest::addColumn<QString>("utf8Hex");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("name");
    QTest::newRow("zero width space") << u"\u200B"_qs << "U+200B"
                                      << "E2 80 8B" << u"◌"_qs << "ZERO WIDTH SPACE";
    // 0xE9 is 00011 101001 in bits, which gives the two bytes 0xC3 and 0xA9.
    QTest::newRow("e acute") << u"é"_qs << "U+00E9"
                             << "C3 A9" << u"é"_qs << "LATIN SMALL LETTER E WITH ACUTE";
    // Two UTF-16 units in the string, but one CharInfo is expected.
    QTest::newRow("emoji") << u"😀"_qs << "U+1F600"
                           << "F0 9F 98 80" << u"😀"_qs << "GRINNING FACE";
    QTest::newRow("tab") << "\t"
                         << "U+0009"
                         << "09" << u"⇥"_qs << "TAB";
    QTest::newRow("line feed") << "\n"
                               << "U+000A"
                               << "0A" << u"↵"_qs << "LINE FEED";
    QTest::newRow("carriage return") << "\r"
                                     << "U+000D"
                                     << "0D" << u"␍"_qs << "CARRIAGE RETURN";
    QTest::newRow("space") << " "
                           << "U+0020"
                           << "20" << u"␠"_qs << "SPACE";
    QTest::newRow("escape") << "\x1b"
                            << "U+001B"
                            << "1B" << u"◌"_qs << "ESCAPE";
    QTest::newRow("no-break space") << u"\u00A0"_qs << "U+00A0"
                                    << "C2 A0" << u"␣"_qs << "NO-BREAK SPACE";
    // A combining mark needs a base to sit on, so the display puts a dotted circle before it.
    QTest::newRow("combining acute") << u"\u0301"_qs << "U+0301"
                                     << "CC 81" << u"◌\u0301"_qs << "COMBINING ACUTE ACCENT";
    QTest::newRow("byte order mark") << u"\uFEFF"_qs << "U+FEFF"
                                     << "EF BB BF" << u"◌"_qs
                                     << "BYTE ORDER MARK (ZERO WIDTH NO-BREAK SPACE)";
    // The notation keeps the real unit, D83D, while the bytes and the display are those of U+FFFD,
    // because a surrogate cannot be encoded in UTF-8.
    QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) << "U+D83D"
                                    << "EF BF BD" << u"\uFFFD"_qs << "";
    QTest::newRow("private use has no name") << u"\uE000"_qs << "U+E000"
                                             << "EE 80 80" << u"\uE000"_qs << "";
}

void TestCharInspection::describesCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, notation);
    QFETCH(QString, utf8Hex);
    QFETCH(QString, display);
    QFETCH(QString, name);
    const QList<CharInfo> chars = CharsetTools::inspect(text);
    // Must come before the accesses to chars[0], which need a non-empty list.
    QCOMPARE(chars.size(), 1);
    QCOMPARE(chars[0].notation(), notation);
    QCOMPARE(chars[0].utf8Hex(), utf8Hex);
    QCOMPARE(chars[0].display(), display);
    QCOMPARE(chars[0].name(), name);
}

void TestCharInspection::walksSurrogates()
{
    // A lone high surrogate, a letter, a valid pair, then a lone low surrogate.
    QString text;
    text += QChar(0xD83D);
    text += u"a😀"_qs;
    text += QChar(0xDE00);
    const QList<CharInfo> chars = CharsetTools::inspect(text);
    QCOMPARE(chars.size(), 4);
    QCOMPARE(chars[0].kind, CharKind::surrogate);
    QCOMPARE(chars[0].codePoint, char32_t(0xD83D));
    QCOMPARE(chars[1].offset, 1);
    QCOMPARE(chars[1].codePoint, char32_t('a'));
    QCOMPARE(chars[2].offset, 2);
    QCOMPARE(chars[2].codePoint, char32_t(0x1F600));
    // Offsets count UTF-16 units, not characters: the pair starts at 2 and takes two units, so the
    // next character is at 4.
    QCOMPARE(chars[3].offset, 4);
    QCOMPARE(chars[3].kind, CharKind::surrogate);
}

void TestCharInspection::summarizes()
{
    QString text = u"a\u200Bé😀\u200B"_qs;
    text += QChar(0xDC00);
    const CharSummary summary = CharsetTools::summarize(CharsetTools::inspect(text));
    QCOMPARE(summary.count, 6);
    // In text order: a, U+200B, é, the emoji, U+200B again, and the lone surrogate, counted as the
    // three bytes of U+FFFD. The sum is 16.
    QCOMPARE(summary.utf8Bytes, 1 + 3 + 2 + 4 + 3 + 3);
    QCOMPARE(summary.nonAscii, 5);
    // The comparison depends on order, which here is that of first appearance. Both zero width
    // spaces share one entry.
    const QList<QPair<CharKind, qsizetype>> expected = {{CharKind::ascii, 1},
                                                        {CharKind::invisible, 2},
                                                        {CharKind::letter, 1},
                                                        {CharKind::emoji, 1},
                                                        {CharKind::surrogate, 1}};
    QCOMPARE(summary.byKind, expected);
    // Fits the two zero width spaces plus the lone surrogate; é and the emoji are ordinary.
    QCOMPARE(summary.unusual(), 3);
    QCOMPARE(CharsetTools::summarize({}).unusual(), 0);
}

QTEST_APPLESS_MAIN(TestCharInspection)
#include "tst_charinspection.moc"
