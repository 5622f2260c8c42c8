#include "core/errors/ToolException.h"
#include "core/json/JsonTools.h"
#include "core/yaml/YamlSyntax.h"
#include "core/yaml/YamlTools.h"

#include <QTest>

using namespace dexaro;

namespace {

QString compact(const QString &yaml)
{
    return YamlTools::toJson(yaml, std::nullopt).text;
}

QString errorOf(const QString &yaml)
{
    try {
        YamlTools::toJson(yaml, std::nullopt);
    } catch (const ToolException &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

// Conversions between YAML and JSON: the kinds of input a YAML reader meets
// (block scalars, flow collections, anchors, documents, tags, errors), the
// spelling of numbers, and round trips from JSON through YAML.
class TestYamlTools : public QObject
{
    Q_OBJECT

private slots:
    void toJson_data();
    void toJson();
    void warnings_data();
    void warnings();
    void errors_data();
    void errors();
    void aliasBombIsBounded();
    void indentedJson();
    void fromJson_data();
    void fromJson();
    void roundTrip_data();
    void roundTrip();
    void documentsRoundTrip();
    void duplicateJsonKeysRefused();
    void tokens_data();
    void tokens();
};

void TestYamlTools::toJson_data()
{
    QTest::addColumn<QString>("yaml");
    QTest::addColumn<QString>("json");

    // Block scalars and chomping.
    QTest::newRow("literal clip") << "a: |\n  one\n  two\n\n"
                                  << R"({"a":"one\ntwo\n"})";
    QTest::newRow("literal strip") << "a: |-\n  one\n  two\n"
                                   << R"({"a":"one\ntwo"})";
    QTest::newRow("literal keep") << "a: |+\n  one\n\n\nb: 1\n"
                                  << R"({"a":"one\n\n\n","b":1})";
    QTest::newRow("folded") << "a: >\n  one\n  two\n\n  three\n"
                            << R"({"a":"one two\nthree\n"})";
    QTest::newRow("indentation indicator") << "a: |2\n    indented\n  not\n"
                                           << R"({"a":"  indented\nnot\n"})";
    QTest::newRow("quoted styles") << "s: 'it''s'\nd: \"tab\\there \\u00e9\"\n"
                                   << R"({"s":"it's","d":"tab\there é"})";
    QTest::newRow("multi-line plain") << "a: one\n  two\n"
                                      << R"({"a":"one two"})";

    // Flow collections.
    QTest::newRow("flow") << "{a: [1, 2, {b: c}], d: []}"
                          << R"({"a":[1,2,{"b":"c"}],"d":[]})";
    QTest::newRow("flow pair in sequence") << "[a: 1]"
                                           << R"([{"a":1}])";
    QTest::newRow("nested block") << "- a: 1\n  b:\n  - x\n- - y\n"
                                  << R"([{"a":1,"b":["x"]},["y"]])";

    // Anchors and aliases.
    QTest::newRow("alias of scalar") << "a: &x 1\nb: *x\n"
                                     << R"({"a":1,"b":1})";
    QTest::newRow("alias of mapping") << "base: &b {k: v}\nuse: *b\n"
                                      << R"({"base":{"k":"v"},"use":{"k":"v"}})";
    QTest::newRow("anchor redefined") << "- &x 1\n- *x\n- &x 2\n- *x\n"
                                      << "[1,1,2,2]";
    QTest::newRow("alias as key") << "- &k name\n- {*k : v}\n"
                                  << R"(["name",{"name":"v"}])";

    // Documents.
    QTest::newRow("one document") << "---\na: 1\n...\n"
                                  << R"({"a":1})";
    QTest::newRow("two documents") << "a: 1\n---\nb: 2\n"
                                   << R"([{"a":1},{"b":2}])";
    QTest::newRow("empty document") << "---\n---\nx\n"
                                    << R"([null,"x"])";
    QTest::newRow("directive") << "%YAML 1.2\n---\nx: 1\n"
                               << R"({"x":1})";

    // Comments disappear.
    QTest::newRow("comments") << "# head\na: 1 # one\n# tail\n"
                              << R"({"a":1})";

    // Core schema.
    QTest::newRow("nulls") << "[~, null, Null, NULL, ]"
                           << "[null,null,null,null]";
    QTest::newRow("empty value") << "a:\nb: ''\n"
                                 << R"({"a":null,"b":""})";
    QTest::newRow("booleans") << "[true, False, TRUE, yes, off]"
                              << R"([true,false,true,"yes","off"])";
    QTest::newRow("integers") << "[0, -0, +12, 007, 0o17, 0x1F, 0x1f]"
                              << "[0,-0,12,7,15,31,31]";
    QTest::newRow("big hexadecimal") << "0xFFFFFFFFFFFFFFFFFFFF"
                                     << "1208925819614629174706175";
    QTest::newRow("floats keep their text") << "[1.50, 1e3, -2.5E-03, 1E+05]"
                                            << "[1.50,1e3,-2.5E-03,1E+05]";
    QTest::newRow("floats JSON cannot spell") << "[.5, -.5, 1., +1.5, 01.5]"
                                              << "[0.5,-0.5,1.0,1.5,1.5]";
    QTest::newRow("long integer kept") << "123456789012345678901234567890"
                                       << "123456789012345678901234567890";
    QTest::newRow("not numbers") << "[1_000, 0b11, 1:20, 0x, 1.2.3, 2001-12-14]"
                                 << R"(["1_000","0b11","1:20","0x","1.2.3","2001-12-14"])";
    QTest::newRow("quoted stays string") << "[\"1\", 'true', \"null\"]"
                                         << R"(["1","true","null"])";

    // Tags of the core schema are applied.
    QTest::newRow("core tags") << "[!!str 1, !!int \"2\", !!float 3, !!bool \"true\", !!null x, ! 4]"
                               << R"(["1",2,3,true,null,"4"])";

    // Keys that are not strings become their text.
    QTest::newRow("scalar keys") << "1: a\ntrue: b\n~: c\n0x1F: d\n"
                                 << R"({"1":"a","true":"b","~":"c","0x1F":"d"})";

    // Member order is kept.
    QTest::newRow("key order") << "z: 1\na: 2\nm: 3\n"
                               << R"({"z":1,"a":2,"m":3})";

    // Text JSON must escape.
    QTest::newRow("escapes") << "\"a\\\"b\\\\c\\u0001\""
                             << R"("a\"b\\c\u0001")";
    QTest::newRow("unicode") << "k: 😀 é\n"
                             << R"({"k":"😀 é"})";
}

void TestYamlTools::toJson()
{
    QFETCH(QString, yaml);
    QFETCH(QString, json);
    QCOMPARE(compact(yaml), json);
}

void TestYamlTools::warnings_data()
{
    QTest::addColumn<QString>("yaml");
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("local tag") << "a: !color red\n"
                               << R"({"a":"red"})"
                               << QStringList{
                                      "The tag !color is not part of the YAML core schema: the value was "
                                      "converted as if it had no tag (line 1, column 11)."};
    QTest::newRow("binary and set, counted")
        << "- !!binary aGk=\n- !!binary aGk=\n- !!set {a: null}\n"
        << R"(["aGk=","aGk=",{"a":null}])"
        << QStringList{
               "The tag !!binary is not part of the YAML core schema: the value was converted as if it "
               "had no tag (line 1, column 12, and 1 more).",
               "The tag !!set is not part of the YAML core schema: the value was converted as if it had "
               "no tag (line 3, column 9)."};
    QTest::newRow("tag misfit") << "!!int abc"
                                << R"("abc")"
                                << QStringList{
                                       "A value that is not of its tag !!int was kept as a string (line 1, "
                                       "column 7)."};
    QTest::newRow("infinity and nan")
        << "[.inf, -.Inf, .nan]"
        << R"([".inf","-.Inf",".nan"])"
        << QStringList{"JSON has no number for .inf: it was written as the string "
                       "\".inf\" (line 1, column 2, and 2 more)."};
    QTest::newRow("complex key") << "? [a, b]\n: 1\n"
                                 << R"({"[\"a\",\"b\"]":1})"
                                 << QStringList{
                                        "A key that is a mapping or a sequence was written as its JSON "
                                        "text (line 1, column 3)."};
    QTest::newRow("merge key") << "a: &a {x: 1}\nb:\n  <<: *a\n"
                               << R"({"a":{"x":1},"b":{"<<":{"x":1}}})"
                               << QStringList{
                                      "Merge keys (<<) are not part of YAML 1.2: \"<<\" was kept as an "
                                      "ordinary key (line 3, column 3)."};
}

void TestYamlTools::warnings()
{
    QFETCH(QString, yaml);
    QFETCH(QString, json);
    QFETCH(QStringList, warnings);
    const YamlConversion result = YamlTools::toJson(yaml, std::nullopt);
    QCOMPARE(result.text, json);
    QCOMPARE(result.warnings, warnings);
}

void TestYamlTools::errors_data()
{
    QTest::addColumn<QString>("yaml");
    QTest::addColumn<QString>("error");

    QTest::newRow("unclosed flow") << "a: [1, 2\nb: 3\n"
                                   << "at line 3, column 1";
    QTest::newRow("nested mapping on one line") << "a: b: c\n"
                                                << "at line 1, column 5";
    QTest::newRow("bad indentation") << "a:\n  b: 1\n c: 2\n"
                                     << "at line 3";
    QTest::newRow("tab indentation") << "a:\n\tb: 1\n"
                                     << "at line 2";
    QTest::newRow("unknown alias") << "a: *nope\n"
                                   << "The alias *nope has no anchor &nope before it at line 1, column 5";
    QTest::newRow("recursive alias") << "&a [1, *a]"
                                     << "The alias *a refers to a node that contains it at line 1, column 9";
    QTest::newRow("duplicate key") << "a: 1\nb: 2\na: 3\n"
                                   << "Duplicate key \"a\" at line 3, column 1";
    QTest::newRow("no document") << "# only a comment\n"
                                 << "The input holds no YAML document.";
    QTest::newRow("unterminated quote") << "a: \"open\n"
                                        << "at line";
    QTest::newRow("too deep") << QString(600, QLatin1Char('['))
                              << "The YAML is nested more than 500 levels deep";
}

void TestYamlTools::errors()
{
    QFETCH(QString, yaml);
    QFETCH(QString, error);
    const QString message = errorOf(yaml);
    QVERIFY2(message.contains(error), qPrintable(message));
}

void TestYamlTools::aliasBombIsBounded()
{
    // Nine levels of ten aliases each would expand to a billion strings.
    QString yaml = QStringLiteral("a0: &a0 [\"lol\"]\n");
    for (int level = 1; level <= 9; ++level) {
        QStringList aliases;
        for (int i = 0; i < 10; ++i)
            aliases.append(QStringLiteral("*a%1").arg(level - 1));
        yaml += QStringLiteral("a%1: &a%1 [%2]\n").arg(level).arg(aliases.join(QStringLiteral(", ")));
    }
    const QString message = errorOf(yaml);
    QVERIFY2(message.startsWith(QStringLiteral("The aliases expand to more than 16,000,000 characters")),
             qPrintable(message));
}

void TestYamlTools::indentedJson()
{
    const YamlConversion result = YamlTools::toJson(QStringLiteral("a:\n  - 1\n"), QStringLiteral("  "));
    QCOMPARE(result.text, QStringLiteral("{\n  \"a\": [\n    1\n  ]\n}"));
}

void TestYamlTools::fromJson_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("indent");
    QTest::addColumn<QString>("yaml");

    QTest::newRow("mapping keeps order") << R"({"b":1,"a":[true,null,{}],"c":{"d":"e"}})" << 2
                                         << "b: 1\na:\n  - true\n  - null\n  - {}\nc:\n  d: e\n";
    QTest::newRow("four spaces") << R"({"a":{"b":[1,[2,3],{"c":4,"d":5}]}})" << 4
                                 << "a:\n    b:\n        - 1\n        - - 2\n          - 3\n        - c: 4\n"
                                    "          d: 5\n";
    QTest::newRow("strings that look like other types")
        << R"(["1","true","null","~","yes","0x1F",".inf","1e3","","-",": x","a: b","#c","a #b"," lead"])" << 2
        << "- \"1\"\n- \"true\"\n- \"null\"\n- \"~\"\n- \"yes\"\n- \"0x1F\"\n- \".inf\"\n- \"1e3\"\n- \"\"\n"
           "- \"-\"\n- \": x\"\n- \"a: b\"\n- \"#c\"\n- \"a #b\"\n- \" lead\"\n";
    QTest::newRow("numbers keep their text") << "[1.50,-0,1E+05,123456789012345678901234567890]" << 2
                                             << "- 1.50\n- -0\n- 1E+05\n- 123456789012345678901234567890\n";
    QTest::newRow("literal block") << R"({"a":"one\ntwo\n","b":"x\ny","c":"k\n\n"})" << 2
                                   << "a: |\n  one\n  two\nb: |-\n  x\n  y\nc: |+\n  k\n\n";
    QTest::newRow("literal with leading spaces")
        << R"({"a":"  code\nmore"})" << 2 << "a: |2-\n    code\n  more\n";
    QTest::newRow("control characters quoted") << R"(["a\u0001b","tab\there","cr\r\nlf"])" << 2
                                               << "- \"a\\u0001b\"\n- \"tab\\there\"\n- \"cr\\r\\nlf\"\n";
    QTest::newRow("scalar document") << R"("plain text")" << 2 << "plain text\n";
    QTest::newRow("empty containers") << "{}" << 2 << "{}\n";
    QTest::newRow("odd keys") << R"({"":1,"a b":2,"1":3,"k:":4})" << 2
                              << "\"\": 1\na b: 2\n\"1\": 3\n\"k:\": 4\n";
}

void TestYamlTools::fromJson()
{
    QFETCH(QString, json);
    QFETCH(int, indent);
    QFETCH(QString, yaml);
    QCOMPARE(YamlTools::fromJson(json, {.indent = indent}), yaml);
}

void TestYamlTools::roundTrip_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("sample")
        << R"({"name":"Dexaro","version":1.0,"tags":["json","tools"],"nested":{"active":true,"count":null}})";
    QTest::newRow("tricky strings")
        << R"(["","0","-1","1.5","true","False","NULL","~","y","n","on","- a","? b",": c","a:","[x]","{y}","!t","&a","*b","|",">","'q'","\"d\"","%p","@x","`z","...","---","a # b","trailing ","\ttab","é😀","<<","2001-12-14","1:20"])";
    QTest::newRow("multi-line strings")
        << R"(["a\nb","a\nb\n","a\nb\n\n\n","\na","  x\n y\n","x\n  y","\n","\n\n"," ","a\n ","line\r\nbreaks","tab\tinside\nlines","a\n\tb"])";
    QTest::newRow("nested multi-line") << R"({"k":[{"m":"one\n  two\n","n":["x\ny"]}],"top":"  lead\nz"})";
    QTest::newRow("deep") << QString(100, QLatin1Char('[')) + QString(100, QLatin1Char(']'));
    QTest::newRow("numbers") << "[0,-0,1e5,1E+05,-2.5e-3,0.000,12345678901234567890123]";
    QTest::newRow("control and unicode") << R"(["\u0000\u001f\u007f\u0085\u2028\ufeff","é","😀"])";
    QTest::newRow("long key") << QStringLiteral("{\"%1\":1}").arg(QString(1500, QLatin1Char('k')));
    QTest::newRow("order") << R"({"z":{"y":1,"x":2},"a":[{"q":1},{}],"m":[]})";
}

void TestYamlTools::roundTrip()
{
    QFETCH(QString, json);
    for (int indent : {2, 4}) {
        const QString yaml = YamlTools::fromJson(json, {.indent = indent});
        QCOMPARE(compact(yaml), JsonTools::minify(json));
    }
}

void TestYamlTools::documentsRoundTrip()
{
    const QString json = QStringLiteral(R"([{"a":1},"text",[1,2],null,"multi\nline"])");
    const QString yaml = YamlTools::fromJson(json, {.indent = 2, .arrayAsDocuments = true});
    QVERIFY(yaml.startsWith(QStringLiteral("---\na: 1\n---\ntext\n---\n")));
    QCOMPARE(compact(yaml), json);
}

void TestYamlTools::duplicateJsonKeysRefused()
{
    try {
        YamlTools::fromJson(QStringLiteral(R"({"x":{"a":1,"b":2,"a":3}})"));
        QFAIL("no error");
    } catch (const ToolException &e) {
        QCOMPARE(e.message(),
                 QStringLiteral("The key \"a\" appears twice in one object; YAML allows each key once."));
    }
}

void TestYamlTools::tokens_data()
{
    QTest::addColumn<QString>("yaml");
    QTest::addColumn<QStringList>("tokens"); // "text:kind"
    QTest::newRow("mapping") << "a: 1\nb: x y\n"
                             << QStringList{"a:0", "\\::4", "1:2", "b:0", "\\::4", "x y:1"};
    QTest::newRow("sequence, quotes, comment") << "- \"x\": true # c\n"
                                               << QStringList{"-:4", "\"x\":0", "\\::4", "true:3", "# c:4"};
    QTest::newRow("block scalar") << "s: |-\n  text: no key\n\n  more\nb: ~\n"
                                  << QStringList{"s:0",    "\\::4", "|-:4",  "text: no key:1",
                                                 "more:1", "b:0",   "\\::4", "~:3"};
    QTest::newRow("flow") << "{a: [1, b]}"
                          << QStringList{"{:4", "a:0", "\\::4", "[:4", "1:2", ",:4", "b:1", "]:4", "}:4"};
    QTest::newRow("anchors") << "&x k: *y" << QStringList{"&x:4", "k:0", "\\::4", "*y:4"};
    QTest::newRow("document markers") << "---\n...\n" << QStringList{"---:4", "...:4"};
}

void TestYamlTools::tokens()
{
    QFETCH(QString, yaml);
    QFETCH(QStringList, tokens);
    const QList<qint32> list = YamlSyntax::tokenize(yaml);
    QStringList shown;
    for (qsizetype i = 0; i + 2 < list.size(); i += 3) {
        QString text = yaml.mid(list[i], list[i + 1] - list[i]);
        shown << (text == QStringLiteral(":") ? QStringLiteral("\\:") : text) + QLatin1Char(':') +
                     QString::number(list[i + 2]);
    }
    QCOMPARE(shown, tokens);
}

QTEST_GUILESS_MAIN(TestYamlTools)
#include "tst_yamltools.moc"
