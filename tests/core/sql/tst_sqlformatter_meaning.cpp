// Formatting may move and space tokens but never change them: the tokens of
// the output, comments aside, are those of the input, and every comment is
// kept, in order.
#include "SqlCorpus.h"

#include "core/sql/SqlFormatter.h"
#include "core/sql/SqlKeywords.h"
#include "core/sql/SqlTokenizer.h"

#include <QTest>

using namespace dexaro;

namespace {

// The result of reading a text once, in two separate streams. Formatting may move a comment past a
// comma or semicolon, which would shift a single combined list; kept apart, each stream must match
// exactly.
struct Split
{
    QStringList code;     // kind and text of every other token
    QStringList comments; // comment texts, in order
};

// Tokenizes the text and sorts the tokens into the two lists. Pass the same uppercase flag that
// the formatter got, for the input and the output alike, or keywords will differ by case only.
Split split(const QString &text, bool uppercase)
{
    Split result;
    for (const sql::Token &token : sql::tokenize(text)) {
        if (token.is(sql::Kind::lineComment) || token.is(sql::Kind::blockComment)) {
            result.comments << token.text;
            continue;
        }
        // Only plain words count as keywords. A quoted name that spells a keyword keeps its text,
        // so a change of its case is reported.
        const bool keyword = token.is(sql::Kind::word) && sql::isKeyword(token.upper);
        // The kind goes in front of the text, so a token with unchanged text that is now read as
        // another kind also counts as a difference. With uppercase set, select and SELECT give the
        // same entry; without it, even a change of case fails.
        result.code << QString::number(int(token.kind)) + u' ' +
                           (uppercase && keyword ? token.upper : token.text);
    }
    return result;
}

} // namespace

class TestSqlFormatterMeaning : public QObject
{
    Q_OBJECT

private slots:
    void keepsEveryToken_data();
    void keepsEveryToken();
    void keepsLiteralsAndCommentsApart_data();
    void keepsLiteralsAndCommentsApart();
    void readsBackslashesByDialect_data();
    void readsBackslashesByDialect();
};

void TestSqlFormatterMeaning::keepsEveryToken_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("indent");
    QTest::addColumn<bool>("uppercase");
    // Each sample gives two rows, one per indent width and case setting, so a query added to the
    // corpus is tested both ways without further code.
    for (const auto &[name, sql] : sqlCorpus()) {
        QTest::addRow("%s, 2 spaces", name) << sql << 2 << true;
        QTest::addRow("%s, 4 spaces, as typed", name) << sql << 4 << false;
    }
}

// Formats the query, splits the input and the output in the same way and compares the two lists.
// It does not look at the layout, so a change in line breaks alone cannot fail it.
void TestSqlFormatterMeaning::keepsEveryToken()
{
    QFETCH(QString, sql);
    QFETCH(int, indent);
    QFETCH(bool, uppercase);
    const QString formatted = SqlFormatter::format(sql, indent, uppercase);
    const Split before = split(sql, uppercase);
    const Split after = split(formatted, uppercase);
    // Only prints help for a failure; the comparisons below decide the result. If one list is
    // merely longer, nothing is printed here and the first comparison catches it.
    if (after.code != before.code) {
        // The shorter length bounds the loop, since a lost or split token makes the lists differ
        // in size.
        for (qsizetype i = 0; i < qMin(before.code.size(), after.code.size()); ++i) {
            if (before.code[i] != after.code[i])
                qWarning().noquote() << "first difference at token" << i << ":" << before.code[i] << "became"
                                     << after.code[i] << "\n"
                                     << formatted;
            if (before.code[i] != after.code[i])
                break;
        }
    }
    QCOMPARE(after.code, before.code);
    // Checks text and order only, not where a comment stands among the other tokens.
    QCOMPARE(after.comments, before.comments);
}

// The faults seen, each with the exact text it must give.
void TestSqlFormatterMeaning::keepsLiteralsAndCommentsApart_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("formatted");
    // A comment moved before punctuation stays in front of it; formatting
    // the result again may lay the comment out differently, never change it.
    QTest::newRow("comma after a line comment")
        << "create table t (id int -- primary key\n, name text)"
        << "CREATE TABLE t (\n  id int, -- primary key\n  name text\n)";
    QTest::newRow("semicolon after a line comment")
        << "select a from t where active = 1 -- only active\n;"
        << "SELECT\n  a\nFROM t\nWHERE active = 1; -- only active";
    // The parenthesis has to move in front of the comment, which would otherwise swallow it. The
    // comment then ends the line, and FROM starts the next.
    QTest::newRow("parenthesis after a line comment") << "select f(a -- why\n) from t"
                                                      << "SELECT\n  f(a) -- why\nFROM t";
    // The prefix must stay glued to its string. With a space between them, N would be a separate
    // word.
    QTest::newRow("national string") << "select N'Grüße'"
                                     << "SELECT\n  N'Grüße'";
    // The doubled backslash is C++ escaping; the SQL is e'it\'s', with a single one.
    QTest::newRow("escape string") << "select e'it\\'s'"
                                   << "SELECT\n  e'it\\'s'";
    QTest::newRow("hex and bit strings") << "select X'FF', B'0101'"
                                         << "SELECT\n  X'FF',\n  B'0101'";
    QTest::newRow("unicode string") << "select U&'d\\0061t'"
                                    << "SELECT\n  U&'d\\0061t'";
    // The string ends at the closing bracket and quote together, so the quote in it's does not end
    // it.
    QTest::newRow("oracle quote") << "select q'[it's]' from dual"
                                  << "SELECT\n  q'[it's]'\nFROM dual";
    // The reverse case: dropping this space would turn a name and a string into the hex string
    // x'y'.
    QTest::newRow("a word then a string keeps its space") << "select x 'y'"
                                                          << "SELECT\n  x 'y'";
}

// The first pass must match the exact text. The second only has to keep the tokens other than
// comments, so its layout may differ.
void TestSqlFormatterMeaning::keepsLiteralsAndCommentsApart()
{
    QFETCH(QString, sql);
    QFETCH(QString, formatted);
    QCOMPARE(SqlFormatter::format(sql), formatted);
    QCOMPARE(split(SqlFormatter::format(formatted), true).code, split(sql, true).code);
}

// The tokenizer is given only the text and no dialect, so it must tell from the text whether a
// backslash before a quote escapes it.
void TestSqlFormatterMeaning::readsBackslashesByDialect_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("quoted");
    // Here the quote after the backslash ends the string. Read as an escape, it would carry the
    // string on to the quote before x.
    QTest::newRow("path ending in a backslash")
        << "select 'C:\\' as drive, 'x' as y" << QStringList{"'C:\\'", "'x'"};
    QTest::newRow("escaped quote") << "select 'O\\'Reilly' as n, 'x'" << QStringList{"'O\\'Reilly'", "'x'"};
    QTest::newRow("doubled quote") << "select 'it''s', 'x'" << QStringList{"'it''s'", "'x'"};
    // With the E prefix the backslash does escape, so the string runs on to the quote before y.
    // The last quote then opens an unterminated string of its own.
    QTest::newRow("escape string always escapes")
        << "select E'C:\\' , 'y'" << QStringList{"E'C:\\' , '", "'"};
}

// Collects only the quoted tokens, so a row shows where each string begins and ends and ignores
// the rest.
void TestSqlFormatterMeaning::readsBackslashesByDialect()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, quoted);
    QStringList actual;
    for (const sql::Token &token : sql::tokenize(sql)) {
        if (token.is(sql::Kind::quoted))
            actual << token.text;
    }
    QCOMPARE(actual, quoted);
}

QTEST_APPLESS_MAIN(TestSqlFormatterMeaning)
#include "tst_sqlformatter_meaning.moc"
