/*
 * Checks text search in two data-driven halves, one finding ranges and one replacing them, plus
 * tests of a bad pattern, a match cap and a stop flag. Each data row becomes a query,
 * TextSearch::findAll turns it into matches, and the expected ranges are half-open offsets in
 * UTF-16 units of the unchanged text. The replacement half feeds those matches back into
 * TextSearch::replaceSpan with the same query, so both calls must see the same text.
 */
#include "core/regex/EcmaRegex.h"
#include "ui/kit/editor/find/TextSearch.h"

#include <QtTest>

using namespace dexaro;

using Ranges = QList<HighlightRange>;

class TestTextSearch : public QObject
{
    Q_OBJECT

private slots:
    void findAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<Ranges>("expected");

        QTest::newRow("plain, any case")
            << "Cat cat CAT"
            << "cat" << false << false << false << Ranges{{0, 3}, {4, 7}, {8, 11}};
        QTest::newRow("plain, match case") << "Cat cat CAT"
                                           << "cat" << true << false << false << Ranges{{4, 7}};
        QTest::newRow("matches do not overlap") << "aaaa"
                                                << "aa" << false << false << false << Ranges{{0, 2}, {2, 4}};
        // An underscore counts as a word character and a full stop does not. The "cat" at 7
        // follows a letter and the one at 11 runs into "_", so 0 to 3 and 17 to 20 remain.
        QTest::newRow("whole word skips parts of words")
            << "cat concat cat_x cat."
            << "cat" << false << true << false << Ranges{{0, 3}, {17, 20}};
        // The hit at 1 fails because "x" comes before it; the search must go on from there and
        // still find 5 to 8.
        QTest::newRow("whole word, second try inside a word")
            << "xcat cat"
            << "cat" << false << true << false << Ranges{{5, 8}};
        // Breaks are not normalised before the search. The CRLF takes units 1 and 2, which puts
        // the lone CR at 4; counting CRLF as one unit would shift it to 3.
        QTest::newRow("CR and CRLF are found as typed")
            << "a\r\nb\rc\n"
            << "\r" << false << false << false << Ranges{{1, 2}, {4, 5}};
        QTest::newRow("regex with groups")
            << "k1=v1, k22=v2"
            << "(\\w+)=(\\w+)" << false << false << true << Ranges{{0, 5}, {7, 13}};
        // After CRLF the line starts at 7. The place between CR and LF yields nothing, as LF is
        // not a word character.
        QTest::newRow("regex is multi-line")
            << "ab\ncd\r\nef"
            << "^\\w" << false << false << true << Ranges{{0, 1}, {3, 4}, {7, 8}};
        QTest::newRow("regex ignores case unless asked")
            << "Foo foo"
            << "FOO" << false << false << true << Ranges{{0, 3}, {4, 7}};
        // "x*" can match zero characters anywhere in "abc"; such matches have no range to
        // highlight, and the result is still not an error.
        QTest::newRow("regex empty matches are skipped") << "abc"
                                                         << "x*" << false << false << true << Ranges{};
        QTest::newRow("regex lookbehind") << "$5 and 6"
                                          << "(?<=\\$)\\d" << true << false << true << Ranges{{1, 2}};
        QTest::newRow("regex whole word")
            << "ab abc ab"
            << "ab\\w*" << false << true << true << Ranges{{0, 2}, {3, 6}, {7, 9}};
        // The surrogate is searched for as a single unit at 1, and the NUL at 3 must not cut the
        // text short.
        QTest::newRow("lone surrogate and NUL are plain units")
            << QString(u'x') + QChar(0xD800) + u'y' + QChar(0) + u'z' << QString(QChar(0xD800)) << false
            << false << false << Ranges{{1, 2}};
        QTest::newRow("empty pattern finds nothing") << "abc"
                                                     << "" << false << false << false << Ranges{};
    }

    void findAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(bool, regex);
        QFETCH(Ranges, expected);
        const SearchResult result = TextSearch::findAll(text, {pattern, matchCase, wholeWord, regex});
        // Checked before the ranges, since a rejected pattern also gives an empty list and would
        // look like a search without hits.
        QVERIFY(result.error.isEmpty());
        QCOMPARE(result.matches, expected);
        QVERIFY(!result.truncated);
    }

    void badPatternIsReportedNotThrown()
    {
        const SearchResult result = TextSearch::findAll(u"abc", {QStringLiteral("(a"), false, false, true});
        QVERIFY(result.matches.isEmpty());
        QVERIFY(result.error.contains(QStringLiteral("Unterminated group")));
    }

    void capStopsCounting()
    {
        // Fifty possible matches against a cap of 10: exactly ten come back, and truncated tells
        // the caller that the list is not complete.
        const QString text(50, u'a');
        const SearchResult result =
            TextSearch::findAll(text, {QStringLiteral("a"), false, false, false}, nullptr, 10);
        QCOMPARE(result.matches.size(), 10);
        QVERIFY(result.truncated);
    }

    void raisedStopFlagStops()
    {
        RegexStopFlag stop;
        // Raised before the search starts, so the outcome does not depend on timing. A stop leaves
        // findAll as a RegexStopped exception, unlike a bad pattern, which comes back in the error
        // field.
        stop.request();
        const QString text = QString(1000, u'a');
        QVERIFY_THROWS_EXCEPTION(
            RegexStopped, TextSearch::findAll(text, {QStringLiteral("a+b"), false, false, true}, &stop));
    }

    void replacements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");

        // In a plain search "$1" is literal text; group references are expanded only in the regex
        // rows below.
        QTest::newRow("plain, $ kept") << "a-b-c"
                                       << "-" << false << "$1"
                                       << "a$1b$1c";
        QTest::newRow("regex groups swapped") << "k=v; x=y"
                                              << "(\\w)=(\\w)" << true << "$2=$1"
                                              << "v=k; y=x";
        QTest::newRow("regex named group and $&") << "ab"
                                                  << "(?<first>a)" << true << "[$<first>|$&|$$]"
                                                  << "[a|a|$]b";
        // The matches are 1 to 3 and 4 to 6. The span from 1 to 6 becomes "\nb\n", between the
        // untouched "a" and "c".
        QTest::newRow("CRLF turned into LF") << "a\r\nb\r\nc"
                                             << "\r\n"
                                             << false << "\n"
                                             << "a\nb\nc";
    }

    void replacements()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, regex);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        const SearchQuery query{pattern, true, false, regex};
        const SearchResult result = TextSearch::findAll(text, query);
        // front() and back() below need at least one match.
        QVERIFY(!result.matches.isEmpty());
        const qsizetype from = result.matches.front().start;
        const qsizetype to = result.matches.back().end;
        QString replaced = text;
        // replaceSpan returns the whole stretch from the first match to the last, with the text
        // between matches included. For "a-b-c" that is units 1 to 4, "-b-", which becomes "$1b$1"
        // and is put back in one replacement.
        replaced.replace(from, to - from, TextSearch::replaceSpan(text, result.matches, query, replacement));
        QCOMPARE(replaced, expected);
    }
};

QTEST_GUILESS_MAIN(TestTextSearch)
#include "tst_text_search.moc"
