/*
 * Checks the formatter and the tokenizer beneath it against exact expected results. Most checks
 * are tables: a slot ending in _data adds named rows, and the slot of the same name runs once per
 * row and fetches the columns by name. Layout rows compare the whole output string, a second table
 * also formats the result again to prove it is stable, and a third compares token texts only. The
 * last test feeds extreme and broken input. The tests share no state and can run in any order or
 * alone.
 */
#include "core/sql/SqlFormatter.h"
#include "core/sql/SqlTokenizer.h"

#include <QTest>

using namespace dexaro;

// Qt Test finds the private slots through the meta-object and runs them as tests, except those
// ending in _data, which only fill the table for their partner. A renamed test needs its _data
// slot renamed with it, or it runs without rows and its fetches fail.
class TestSqlFormatter : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void lowercaseKeepsLayout();
    void fourSpaceIndent();
    void formattingAgainChangesNothing_data();
    void formattingAgainChangesNothing();
    void tokens_data();
    void tokens();
    void pathologicalInputStaysBounded();
};

// Output lines are given as a list so that leading spaces stay visible.
void TestSqlFormatter::format_data()
{
    // The column names and types must match the QFETCH calls in format(), and each row must stream
    // its values in this column order.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("sample query")
        << "select u.id, u.name, count(o.id) as orders from users u left join orders o on o.user_id = u.id "
           "where u.active = 1 and o.total > 10 group by u.id, u.name order by orders desc limit 10;"
        << QStringList{"SELECT",
                       "  u.id,",
                       "  u.name,",
                       "  count(o.id) AS orders",
                       "FROM users u",
                       "LEFT JOIN orders o ON o.user_id = u.id",
                       "WHERE u.active = 1",
                       "  AND o.total > 10",
                       "GROUP BY u.id, u.name",
                       "ORDER BY orders DESC",
                       "LIMIT 10;"};
    // A parenthesis that holds a select opens an indented block: the inner SELECT sits at 2
    // spaces, its list at 4, and the closing parenthesis returns to column 0 with the alias behind
    // it.
    QTest::newRow("subquery") << "select * from (select a from t) x"
                              << QStringList{"SELECT", "  *",      "FROM (", "  SELECT",
                                             "    a",  "  FROM t", ") x"};
    // The column list is broken up one per line, but the parentheses of varchar(20) stay inline.
    // Type names keep their case here, unlike PRIMARY KEY.
    QTest::newRow("create table") << "create table t (id int primary key, name varchar(20) not null);"
                                  << QStringList{"CREATE TABLE t (", "  id int PRIMARY KEY,",
                                                 "  name varchar(20) NOT NULL", ");"};
    // Here the column list stays on one line, unlike in create table. Only the comma between value
    // tuples breaks the line, not the commas inside a tuple.
    QTest::newRow("insert values") << "insert into t (a, b) values (1, 2), (3, 4);"
                                   << QStringList{"INSERT INTO t (a, b)", "VALUES (1, 2),", "  (3, 4);"};
    QTest::newRow("empty") << "" << QStringList{""};
    QTest::newRow("only white space") << " \n\t  " << QStringList{""};
    // The empty item is the blank line between statements. No line break follows the last
    // statement.
    QTest::newRow("two statements") << "select 1; select 2"
                                    << QStringList{"SELECT", "  1;", "", "SELECT", "  2"};
    // The first AND belongs to BETWEEN and must not break the line; the second joins conditions
    // and does. The formatter therefore has to remember an open BETWEEN until its AND arrives.
    QTest::newRow("between keeps its and")
        << "select x from t where a between 1 and 5 and b = 2"
        << QStringList{"SELECT", "  x", "FROM t", "WHERE a BETWEEN 1 AND 5", "  AND b = 2"};
    QTest::newRow("or breaks") << "select x from t where a = 1 or b = 2"
                               << QStringList{"SELECT", "  x", "FROM t", "WHERE a = 1", "  OR b = 2"};
    // FROM, PARTITION BY and ORDER BY would start new lines at the outer level. Inside parentheses
    // without a subquery they are only upper-cased.
    QTest::newRow("clause words inside parentheses stay inline")
        << "select count(distinct x), extract(year from d), rank() over (partition by a order by b) from t"
        << QStringList{"SELECT", "  count(DISTINCT x),", "  extract(year FROM d),",
                       "  rank() OVER (PARTITION BY a ORDER BY b)", "FROM t"};
    QTest::newRow("select distinct") << "select distinct a, b from t"
                                     << QStringList{"SELECT DISTINCT", "  a,", "  b", "FROM t"};
    // Casts, dots, the star after a dot and array subscripts take no spaces around them.
    QTest::newRow("tight operators") << "select x::int, a.b, t.*, arr[1] from t"
                                     << QStringList{"SELECT", "  x::int,", "  a.b,",
                                                    "  t.*,", "  arr[1]",  "FROM t"};
    QTest::newRow("json arrow") << "select data->>'k' from t"
                                << QStringList{"SELECT", "  data ->> 'k'", "FROM t"};
    // A minus after an operator or an opening parenthesis is a sign and hugs its number, while one
    // after a name is a subtraction with spaces on both sides.
    QTest::newRow("sign and minus") << "select a from t where a = -5 and b = a - 5 and c = (-1)"
                                    << QStringList{"SELECT",          "  a",
                                                   "FROM t",          "WHERE a = -5",
                                                   "  AND b = a - 5", "  AND c = (-1)"};
    QTest::newRow("leading sign") << "select -1" << QStringList{"SELECT", "  -1"};
    // SET does not open a clause of its own here, unlike in the plain update statement further
    // down, and UPDATE after DO starts no new line.
    QTest::newRow("upsert stays on its line")
        << "insert into t (id) values (1) on conflict (id) do update set a = 1"
        << QStringList{"INSERT INTO t (id)", "VALUES (1) ON CONFLICT (id) DO UPDATE SET a = 1"};
    QTest::newRow("for update") << "select a from t for update"
                                << QStringList{"SELECT", "  a", "FROM t FOR UPDATE"};
    QTest::newRow("update set list") << "update t set a = 1, b = 2 where id = 3 returning a, b"
                                     << QStringList{"UPDATE t",     "SET",          "  a = 1,", "  b = 2",
                                                    "WHERE id = 3", "RETURNING a,", "  b"};
    // Each body is an indented block. The comma after a closing parenthesis puts the next name at
    // column 0, and the main SELECT starts there too.
    QTest::newRow("with clause") << "with a as (select 1), b as (select 2) select * from a"
                                 << QStringList{"WITH a AS (", "  SELECT", "    1", "),",
                                                "b AS (",      "  SELECT", "    2", ")",
                                                "SELECT",      "  *",      "FROM a"};
    // The stray parenthesis is kept, and FROM still lands at column 0, so the nesting level must
    // not drop below zero.
    QTest::newRow("unmatched close") << "select a) from t" << QStringList{"SELECT", "  a)", "FROM t"};
    // The comment stays behind the comma, and b must go on a new line, or it would become part of
    // the comment.
    QTest::newRow("line comment stays at the end of its line")
        << "select a, -- first\nb from t" << QStringList{"SELECT", "  a, -- first", "  b", "FROM t"};
    QTest::newRow("block comment inline")
        << "select /* all */ * from t" << QStringList{"SELECT", "  /* all */ *", "FROM t"};
    // The open string swallows the rest of the input as one token, so the from inside it is
    // neither upper-cased nor moved to a new line.
    QTest::newRow("unterminated string runs to the end")
        << "select 'abc from t" << QStringList{"SELECT", "  'abc from t"};
    QTest::newRow("unterminated comment runs to the end")
        << "select a /* from t" << QStringList{"SELECT", "  a /* from t"};
    // The select, from and semicolon inside the dollar quotes are text, so they cause no line
    // break and keep their case.
    QTest::newRow("dollar quoted body kept")
        << "select $$ select from $$, $tag$ a;b $tag$"
        << QStringList{"SELECT", "  $$ select from $$,", "  $tag$ a;b $tag$"};
    QTest::newRow("positional and named parameters")
        << "select a from t where id = $1 and name = :name and x = @var"
        << QStringList{"SELECT", "  a", "FROM t", "WHERE id = $1", "  AND name = :name", "  AND x = @var"};
    // Brackets here delimit names, while arr[1] above is a subscript; both must come out without
    // added spaces.
    QTest::newRow("bracket identifiers")
        << "select [dbo].[t].a from [dbo].[t]" << QStringList{"SELECT", "  [dbo].[t].a", "FROM [dbo].[t]"};
    // A name such as count hugs its parenthesis, but the keyword IN is set apart from it.
    QTest::newRow("function call keeps tight, keyword gets a space")
        << "select a from t where b in (1, 2)" << QStringList{"SELECT", "  a", "FROM t", "WHERE b IN (1, 2)"};
    QTest::newRow("union") << "select a from t union all select b from u"
                           << QStringList{"SELECT", "  a", "FROM t", "UNION ALL", "SELECT", "  b", "FROM u"};
    // Matching only LEFT or JOIN first would split the phrase over two lines, so the longest run
    // of words has to be tried before shorter ones.
    QTest::newRow("longest join pattern wins")
        << "select a from t left outer join u on t.id = u.id natural join v"
        << QStringList{"SELECT", "  a", "FROM t", "LEFT OUTER JOIN u ON t.id = u.id", "NATURAL JOIN v"};
    // The characters @ and # also begin words such as @var and #temp, so these operators must not
    // be taken for the start of a name.
    QTest::newRow("contains operators")
        << "select a from t where tags @> b and c #>> d"
        << QStringList{"SELECT", "  a", "FROM t", "WHERE tags @> b", "  AND c #>> d"};
    QTest::newRow("non-ascii names") << "select naïve, größe from café"
                                     << QStringList{"SELECT", "  naïve,", "  größe", "FROM café"};
}

// Passes indent 2 and upper-casing explicitly, so these rows do not depend on the default
// arguments. Joining with line breaks adds none at the end, so a trailing one in the output would
// fail.
void TestSqlFormatter::format()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, lines);
    QCOMPARE(SqlFormatter::format(sql, 2, true), lines.join('\n'));
}

// With upper-casing off, keywords keep their typed case, yet they are still recognised whatever
// that case is: "And" breaks the line just as "AND" does.
void TestSqlFormatter::lowercaseKeepsLayout()
{
    QCOMPARE(SqlFormatter::format("select a from t", 2, false), QString("select\n  a\nfrom t"));
    QCOMPARE(SqlFormatter::format("Select A From T Where x And y", 2, false),
             QString("Select\n  A\nFrom T\nWhere x\n  And y"));
}

// The inner column sits at 8 spaces, one step for the subquery and one for its select list, which
// shows that each level uses the given width.
void TestSqlFormatter::fourSpaceIndent()
{
    QCOMPARE(SqlFormatter::format("select a, b from (select c from d) x", 4, true),
             QString("SELECT\n    a,\n    b\nFROM (\n    SELECT\n        c\n    FROM d\n) x"));
}

void TestSqlFormatter::formattingAgainChangesNothing_data()
{
    // The second column is both the expected output of the first pass and the input of the second.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("formatted");

    // A dot glued to a number on either side would turn into a decimal point
    // the next time round.
    QTest::newRow("number after a dot") << "select a. 0 from t"
                                        << "SELECT\n  a. 0\nFROM t";
    // The replacement character is not a keyword, so no clause layout applies and only the spacing
    // around the dot is tested. Glued together, ". 0" would be read as the number .0.
    QTest::newRow("number after a stray dot")
        << QString(QChar(0xFFFD)) + ". 0" << QString(QChar(0xFFFD)) + ". 0";
    // The space before the dot stays because "1." would read as the start of a decimal number; the
    // one after it can go.
    QTest::newRow("dot after a number") << "select 1 . x"
                                        << "SELECT\n  1 .x";
    // The text t.1 is read as the name t and the number .1, two tokens set apart by a space, and
    // the spaced form is read the same way again.
    QTest::newRow("fraction stays a number") << "select .5, t.1"
                                             << "SELECT\n  .5,\n  t .1";
    // The lone colon must stay apart from the cast. Three colons in a row could be cut in another
    // place on the second pass.
    QTest::newRow("cast after a colon") << "select a / : :: b"
                                        << "SELECT\n  a / : ::b";
    QTest::newRow("casts") << "select a::int, b :: text"
                           << "SELECT\n  a::int,\n  b::text";
    // A line comment after ";" or "," on the same line stays there; one that
    // punctuation followed moves behind it, and stays there the next time.
    QTest::newRow("comment before a semicolon") << "select a -- c\n;select b"
                                                << "SELECT\n  a; -- c\n\nSELECT\n  b";
    // The carriage return ends the comment. With no code before it that the semicolon could join,
    // the semicolon goes on its own line instead of moving in front.
    QTest::newRow("comment alone before a semicolon") << "-- c\r;select 1"
                                                      << "-- c\n;\n\nSELECT\n  1";
    // The comma moves up behind a, and the comment, once on its own line, follows it there.
    // Otherwise the comma would end up inside the comment.
    QTest::newRow("comment line before a comma") << "select a\n-- c\n, b from t"
                                                 << "SELECT\n  a, -- c\n  b\nFROM t";
    // Each comment lands behind the punctuation that came after it: --x behind the comma, --y
    // behind the semicolon.
    QTest::newRow("two comments before a semicolon") << "select a --x\n, b --y\n;"
                                                     << "SELECT\n  a, --x\n  b; --y";
    // A comment on the same line as the semicolon belongs to the finished statement; one on the
    // next line goes with the following statement, after the blank line.
    QTest::newRow("comment on the next statement's line") << "select 1; -- one\n-- next\nselect 2"
                                                          << "SELECT\n  1; -- one\n\n-- next\nSELECT\n  2";
    QTest::newRow("qualified names") << "select s . t . c from s . t"
                                     << "SELECT\n  s.t.c\nFROM s.t";
}

// Uses the default arguments, so the rows also pin those down: two spaces and upper-case keywords.
// The second comparison requires the result to be a fixed point of the formatter.
void TestSqlFormatter::formattingAgainChangesNothing()
{
    QFETCH(QString, sql);
    QFETCH(QString, formatted);
    QCOMPARE(SqlFormatter::format(sql), formatted);
    QCOMPARE(SqlFormatter::format(formatted), formatted);
}

// Rows list the token texts in order, without the white space between them. Token kinds are not
// checked here.
void TestSqlFormatter::tokens_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("doubled quote") << "'it''s' x" << QStringList{"'it''s'", "x"};
    QTest::newRow("backslash quote in single quotes") << R"('a\'b' x)" << QStringList{R"('a\'b')", "x"};
    // The backslash does not escape here, so the name ends at the second quote. The last quote
    // then opens a new, unterminated token of one character.
    QTest::newRow("backslash is plain in double quotes") << R"("a\" x")" << QStringList{R"("a\")", "x", "\""};
    QTest::newRow("doubled double quote") << R"("a""b" c)" << QStringList{R"("a""b")", "c"};
    // The star of the opening mark must not also serve as the start of a closing one, so the
    // search for the end has to begin after both opening characters.
    QTest::newRow("slash star slash does not close itself") << "/*/ x */ y" << QStringList{"/*/ x */", "y"};
    QTest::newRow("numbers") << "1.5e-3 0x1F 10px .5" << QStringList{"1.5e-3", "0x1F", "10px", ".5"};
    QTest::newRow("words with sigils")
        << "$1 #temp @var :name" << QStringList{"$1", "#temp", "@var", ":name"};
    // The double colon is taken as one operator first; otherwise :name would be read as a
    // parameter, as in the row above.
    QTest::newRow("cast is not a parameter") << "a::name" << QStringList{"a", "::", "name"};
    // A dollar sign opens a quoted body only if a second one completes the tag; $x has none and
    // stays a word.
    QTest::newRow("dollar tags") << "$$ a $$ $t$ b $t$ $x" << QStringList{"$$ a $$", "$t$ b $t$", "$x"};
    QTest::newRow("unterminated dollar tag") << "$q$ never closed" << QStringList{"$q$ never closed"};
    // The longest operator wins: ->> must not be split into -> and >.
    QTest::newRow("three char operators") << "a->>b #>>c" << QStringList{"a", "->>", "b", "#>>", "c"};
    QTest::newRow("two char operators") << "a<=b<>c||d" << QStringList{"a", "<=", "b", "<>", "c", "||", "d"};
    QTest::newRow("line comment stops at CR") << "-- x\ry" << QStringList{"-- x", "y"};
    // Each of these letters takes two UTF-16 units, so a scanner that tests single units would not
    // see a letter and would break the word apart.
    QTest::newRow("astral letters form one word") << "𝒳𝒴 z" << QStringList{"𝒳𝒴", "z"};
}

// The local variable sql has the same name as the namespace. The code still compiles because name
// lookup before "::" ignores variables.
void TestSqlFormatter::tokens()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, texts);
    QStringList actual;
    for (const sql::Token &token : sql::tokenize(sql))
        actual << token.text;
    QCOMPARE(actual, texts);
}

void TestSqlFormatter::pathologicalInputStaysBounded()
{
    // Thousands of nested subqueries: indentation is capped, so the output
    // stays proportional to the input instead of quadratic.
    const QString nested = QString("select * from (").repeated(5000) + "t" + QString(")").repeated(5000);
    // The input is 15 * 5000 + 1 + 5000 = 80001 characters. With about four lines per level, each
    // indented by two more spaces than the level above, uncapped output would reach some 100
    // million characters, well over the limit below.
    const QString output = SqlFormatter::format(nested);
    QVERIFY(output.size() < 20 * 1000 * 1000);
    // The output must still end with the last closing parenthesis.
    QVERIFY(output.endsWith(")"));

    // Unbalanced parentheses and a lone quote never lose text.
    const QString broken = "select ((((a from 'x";
    // The open string runs to the end of the input, so it must also be the last thing in the
    // output, despite four parentheses that are never closed.
    QVERIFY(SqlFormatter::format(broken).endsWith("'x"));
}

// Runs the tests without creating an application object. The moc file is included below because
// the Q_OBJECT class is defined in this source and not in a header.
QTEST_APPLESS_MAIN(TestSqlFormatter)
#include "tst_sqlformatter.moc"
