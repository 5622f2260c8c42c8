// Paths in every syntax, for awkward keys, checked by running them where the
// language is installed (node, python3, jq) and by small resolvers here for
// the two path languages that have no interpreter.
#include "core/json/JsonPatch.h"
#include "core/json/JsonPathSyntax.h"
#include "core/json/JsonTools.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace dexaro;

// Each leaf in the shared document holds a different number, so a path proves itself by reaching
// the right one. initTestCase fills the members that the other tests read. pathsIn and
// expectedValues both walk m_leaves in order, so entry i of one belongs to entry i of the other.
class TestJsonPathSyntax : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void examples_data();
    void examples();
    void pointerResolves();
    void normalizedPathResolves();
    void javaScriptRuns();
    void pythonRuns();
    void jqRuns();
    void throughScalarFails();

private:
    // Every leaf of the document: its position and the number it holds.
    struct Leaf
    {
        // Child indexes from the root down, not keys. The number 3 in items sits at {0, 1, 1}:
        // first member, second item, second item.
        QList<int> position;
        QString value;
    };
    static QList<Leaf> leavesOf(const JsonValue &root);
    QList<QString> pathsIn(PathSyntax syntax) const;
    QStringList expectedValues() const;
    QStringList runScript(const QString &program, const QStringList &arguments);

    // Holds document.json, paths.json and jq.json, and deletes them when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    JsonValuePtr m_document;
    QList<Leaf> m_leaves;
    QString m_documentFile;
};

namespace {

// Keys no path may get wrong. Written with escapes so that lone surrogates
// survive the trip through a UTF-8 file.
const char *awkwardDocument = R"({
  "items": [{"1st": 0, "name": 1}, [2, 3]],
  "a b": 4, "say \"hi\"": 5, "back\\slash": 6, "tab\there\nnew\rline": 7, "\u0001\u001f": 8,
  "\ud83d\ude00": 9, "": 10, "~0/~1": 11, "if": 12, "$dollar": 13, "\u00e9t\u00e9": 14,
  "\u2028\u2029": 15, "\u007f": 16, "it's": 17, "with.dot": 18, "-dash": 19, "\b\f": 20,
  "0": 21, "['x']": 22, "nested": {"": {"": 23}}, "\ud800": 24, "\udc00x": 25, "_": 26
})";

// Reads one JSON Pointer against the document.
const JsonValue *resolvePointer(const JsonValue &root, const QString &pointer)
{
    // The empty pointer means the whole document, whereas "/" names the member with the empty key.
    if (pointer.isEmpty())
        return &root;
    if (!pointer.startsWith(QLatin1Char('/')))
        return nullptr;
    const JsonValue *node = &root;
    // Empty parts must be kept: "/nested//" splits into "nested", "" and "", which leads to 23.
    // The loop variable is a copy because the unescaping below changes it.
    for (QString token : pointer.mid(1).split(QLatin1Char('/'))) {
        // The order matters. "~00~1~01" first becomes "~00/~01" and then "~0/~1". With ~0 decoded
        // first, the new tildes would join the digits after them and "~01" would end up as "/".
        token.replace(QLatin1String("~1"), QLatin1String("/"))
            .replace(QLatin1String("~0"), QLatin1String("~"));
        const JsonValue *next = nullptr;
        if (const JsonObject *object = node->asObject()) {
            for (const JsonMember &member : object->entries()) {
                // There is no break, so among duplicate keys the last one wins.
                if (member.key == token)
                    next = member.value;
            }
        } else if (const JsonArray *array = node->asArray()) {
            bool ok = false;
            const int index = token.toInt(&ok);
            // Comparing the number's text with the token refuses spellings such as "01" or "+1",
            // which toInt accepts. A key "0" in an object never gets here, because objects are
            // matched by name above.
            if (ok && index >= 0 && index < array->size() && QString::number(index) == token)
                next = &array->at(index);
        }
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

// Reads a normalized JSONPath strictly by its grammar: brackets only, names
// in single quotes, exactly the required escapes.
const JsonValue *resolveNormalized(const JsonValue &root, const QString &path)
{
    if (!path.startsWith(QLatin1Char('$')))
        return nullptr;
    const JsonValue *node = &root;
    qsizetype i = 1;
    // Each round consumes one bracketed step and moves node one level down. A bare "$" skips the
    // loop and yields the root.
    while (i < path.size()) {
        if (path[i] != QLatin1Char('['))
            return nullptr;
        ++i;
        const JsonValue *next = nullptr;
        if (i < path.size() && path[i] == QLatin1Char('\'')) {
            QString name;
            ++i;
            while (i < path.size() && path[i] != QLatin1Char('\'')) {
                const char16_t c = path[i].unicode();
                if (c < 0x20)
                    return nullptr; // controls must be escaped
                if (c != u'\\') {
                    name += path[i++];
                    continue;
                }
                // A backslash at the very end gives 0, which matches no escape below and so ends
                // in nullptr.
                const char16_t e = i + 1 < path.size() ? path[i + 1].unicode() : 0;
                static const QString simple = QStringLiteral("bfnrt'\\");
                // Runs parallel to simple: the character at index k there stands for the one at
                // index k here, so both must be changed together.
                static const char16_t meaning[] = u"\b\f\n\r\t'\\";
                if (const qsizetype k = simple.indexOf(QChar(e)); k >= 0) {
                    name += QChar(meaning[k]);
                    i += 2;
                } else if (e == u'u') {
                    const QString hex = path.mid(i + 2, 4);
                    bool ok = false;
                    const char16_t unit = char16_t(hex.toUShort(&ok, 16));
                    if (!ok || hex != hex.toLower())
                        return nullptr;
                    // Only controls without a short escape take this form, and
                    // lone surrogates, which have no other spelling at all.
                    const bool control = unit < 0x20 && !QStringLiteral("\b\f\n\r\t").contains(QChar(unit));
                    if (!control && !QChar::isSurrogate(unit))
                        return nullptr;
                    name += QChar(unit);
                    i += 6;
                } else {
                    return nullptr;
                }
            }
            if (i >= path.size())
                return nullptr;
            ++i;
            if (const JsonObject *object = node->asObject()) {
                for (const JsonMember &member : object->entries()) {
                    if (member.key == name)
                        next = member.value;
                }
            }
        } else {
            const qsizetype close = path.indexOf(QLatin1Char(']'), i);
            const QString digits = path.mid(i, close - i);
            bool ok = false;
            const int index = digits.toInt(&ok);
            // Only the plain decimal spelling counts: [01] parses as 1, whose text differs from
            // "01".
            if (!ok || QString::number(index) != digits)
                return nullptr;
            if (node->isArray() && index < node->childCount())
                next = &node->child(index);
            i = close;
        }
        // Both branches leave i where the closing bracket belongs. An unknown name, an index past
        // the end or a step into a scalar shows up here as a null next.
        if (i >= path.size() || path[i] != QLatin1Char(']') || !next)
            return nullptr;
        ++i;
        node = next;
    }
    return node;
}

} // namespace

// Qt Test runs this before the other tests and skips them if it fails, so they can rely on
// m_document, m_leaves and the file on disk.
void TestJsonPathSyntax::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_document = JsonTools::parse(QString::fromUtf8(awkwardDocument));
    m_leaves = leavesOf(*m_document);
    // Four leaves in items, 22 numbers directly under the root and one inside nested. A new key in
    // the document changes this count.
    QCOMPARE(m_leaves.size(), 27);

    m_documentFile = m_dir.filePath(QStringLiteral("document.json"));
    QFile file(m_documentFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    JsonWriteOptions ascii;
    // The text goes through UTF-8, which cannot carry a lone surrogate, so such keys have to be
    // written as escapes.
    ascii.asciiOnly = true;
    file.write(JsonTools::serialize(*m_document, ascii).toUtf8());
}

// Collects leaves depth first in document order. The one position list grows and shrinks with the
// descent, and each leaf stores its own copy. Empty containers add nothing.
QList<TestJsonPathSyntax::Leaf> TestJsonPathSyntax::leavesOf(const JsonValue &root)
{
    QList<Leaf> leaves;
    // A std::function rather than auto, because the lambda has to call itself by name.
    std::function<void(const JsonValue &, QList<int> &)> walk = [&](const JsonValue &node,
                                                                    QList<int> &position) {
        if (!node.isContainer()) {
            // Counts on every scalar being a number; the result of asNumber is used without a
            // check.
            leaves.append({position, node.asNumber()->text().toString()});
            return;
        }
        for (int i = 0; i < node.childCount(); ++i) {
            position.append(i);
            walk(node.child(i), position);
            position.removeLast();
        }
    };
    QList<int> position;
    walk(root, position);
    return leaves;
}

// Positions are member indexes in awkwardDocument, so a key inserted there shifts the rows behind
// it: {8} is "~0/~1", {9} is "if" and {14} is "it's".
void TestJsonPathSyntax::examples_data()
{
    QTest::addColumn<QList<int>>("position");
    QTest::addColumn<int>("syntax");
    QTest::addColumn<QString>("expected");
    const QList<int> firstOf1st{0, 0, 0};
    auto row = [&](const char *name, QList<int> position, PathSyntax syntax, const QString &expected) {
        // The enum travels as an int, and examples casts it back.
        QTest::newRow(name) << position << int(syntax) << expected;
    };
    row("jsonpath", firstOf1st, PathSyntax::jsonPath, QStringLiteral("$['items'][0]['1st']"));
    row("pointer", firstOf1st, PathSyntax::jsonPointer, QStringLiteral("/items/0/1st"));
    // The path starts from a variable called data, the name the node and python scripts must give
    // the parsed document. The key "1st" needs brackets because a JavaScript name cannot begin
    // with a digit.
    row("javascript", firstOf1st, PathSyntax::javaScript, QStringLiteral("data.items[0][\"1st\"]"));
    row("python", firstOf1st, PathSyntax::python, QStringLiteral("data[\"items\"][0][\"1st\"]"));
    row("jq", firstOf1st, PathSyntax::jq, QStringLiteral(".items[0].\"1st\""));
    row("jsonpath root", {}, PathSyntax::jsonPath, QStringLiteral("$"));
    row("pointer root", {}, PathSyntax::jsonPointer, QString());
    row("jq root", {}, PathSyntax::jq, QStringLiteral("."));
    // The tilde turns into ~0 and the slash into ~1, so "~0/~1" is written as ~0, 0, ~1, ~0, 1.
    row("pointer escapes", {8}, PathSyntax::jsonPointer, QStringLiteral("/~00~1~01"));
    row("jsonpath quote", {14}, PathSyntax::jsonPath, QStringLiteral("$['it\\'s']"));
    row("jsonpath control", {5}, PathSyntax::jsonPath, QStringLiteral("$['\\u0001\\u001f']"));
    // A word like "if" is reserved in jq, so this key is expected in quotes although it consists
    // of letters only.
    row("jq keyword quoted", {9}, PathSyntax::jq, QStringLiteral(".\"if\""));
    row("javascript dollar", {10}, PathSyntax::javaScript, QStringLiteral("data.$dollar"));
}

void TestJsonPathSyntax::examples()
{
    QFETCH(QList<int>, position);
    QFETCH(int, syntax);
    QFETCH(QString, expected);
    QCOMPARE(JsonPathSyntax::write(*m_document, position, PathSyntax(syntax)), expected);
}

QList<QString> TestJsonPathSyntax::pathsIn(PathSyntax syntax) const
{
    QList<QString> paths;
    for (const Leaf &leaf : m_leaves)
        paths.append(JsonPathSyntax::write(*m_document, leaf.position, syntax));
    return paths;
}

QStringList TestJsonPathSyntax::expectedValues() const
{
    QStringList values;
    for (const Leaf &leaf : m_leaves)
        values.append(leaf.value);
    return values;
}

void TestJsonPathSyntax::pointerResolves()
{
    const QList<QString> paths = pathsIn(PathSyntax::jsonPointer);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const JsonValue *node = resolvePointer(*m_document, paths[i]);
        // A null node stops the test before it is dereferenced, and the message shows the path
        // that failed.
        QVERIFY2(node && node->isNumber(), qPrintable(paths[i]));
        QCOMPARE(node->asNumber()->text(), m_leaves[i].value);
    }
}

void TestJsonPathSyntax::normalizedPathResolves()
{
    const QList<QString> paths = pathsIn(PathSyntax::jsonPath);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const JsonValue *node = resolveNormalized(*m_document, paths[i]);
        QVERIFY2(node && node->isNumber(), qPrintable(paths[i]));
        QCOMPARE(node->asNumber()->text(), m_leaves[i].value);
    }
}

// Runs `program` with the paths file and the document; one line per path.
QStringList TestJsonPathSyntax::runScript(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The limit covers the whole run. A program that cannot be started also ends up here, as
    // waitForFinished returns false for that too.
    if (!process.waitForFinished(30000))
        return {QStringLiteral("timed out")};
    // Without trimming, the final newline would add an empty entry to the split list. The values
    // are plain numbers, so no wanted space is lost.
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // The error output takes the place of the values, so the failed comparison in the caller shows
    // what the interpreter complained about.
    if (process.exitCode() != 0)
        return {QString::fromUtf8(process.readAllStandardError())};
    return out.split(QLatin1Char('\n'));
}

namespace {

// Stores the paths as a JSON array, so quotes and backslashes in them reach the script unharmed.
// Each call overwrites paths.json. The file is closed on return, before the caller starts its
// interpreter.
QString writePaths(const QTemporaryDir &dir, const QList<QString> &paths)
{
    QString json = QStringLiteral("[");
    for (const QString &path : paths) {
        // A size of 1 means only the opening bracket is there, so the first path gets no comma.
        if (json.size() > 1)
            json += QLatin1Char(',');
        json += QLatin1Char('"') + JsonTools::escape(path) + QLatin1Char('"');
    }
    json += QLatin1Char(']');
    const QString name = dir.filePath(QStringLiteral("paths.json"));
    QFile file(name);
    if (file.open(QIODevice::WriteOnly))
        file.write(json.toUtf8());
    return name;
}

} // namespace

void TestJsonPathSyntax::javaScriptRuns()
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        QSKIP("node is not installed");
    const QString paths = writePaths(m_dir, pathsIn(PathSyntax::javaScript));
    // With -e there is no script name in argv, so the paths file is argv[1] and the document
    // argv[2]. The pieces are joined without line breaks and rely on their semicolons.
    const QString script = QStringLiteral("const fs = require('fs');"
                                          "const data = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));"
                                          "for (const p of JSON.parse(fs.readFileSync(process.argv[1], "
                                          "'utf8'))) console.log(String(eval(p)));");
    QCOMPARE(runScript(node, {QStringLiteral("-e"), script, paths, m_documentFile}), expectedValues());
}

void TestJsonPathSyntax::pythonRuns()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    const QString paths = writePaths(m_dir, pathsIn(PathSyntax::python));
    // Python needs the real line breaks and the indent. Under -c, sys.argv[0] is "-c", so the
    // paths again come first and the document second.
    const QString script = QStringLiteral("import json, sys\n"
                                          "data = json.load(open(sys.argv[2], encoding='utf-8'))\n"
                                          "for p in json.load(open(sys.argv[1], encoding='utf-8')):\n"
                                          "    print(eval(p))\n");
    QCOMPARE(runScript(python, {QStringLiteral("-c"), script, paths, m_documentFile}), expectedValues());
}

// jq refuses lone surrogates in its input, so it reads the document without
// the two keys that hold them.
void TestJsonPathSyntax::jqRuns()
{
    const QString jq = QStandardPaths::findExecutable(QStringLiteral("jq"));
    if (jq.isEmpty())
        QSKIP("jq is not installed");
    const JsonValuePtr document = JsonPatch::withoutKeys(
        m_document, {QString(QChar(0xD800)), QString(QChar(0xDC00)) + QLatin1Char('x')});
    // Makes sure both keys were found and dropped, 22 members being left of 24, and that
    // m_document itself was not changed.
    QCOMPARE(document->childCount(), m_document->childCount() - 2);
    const QString file = m_dir.filePath(QStringLiteral("jq.json"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(JsonTools::serialize(*document).toUtf8());
    // jq starts while out is still in scope, so the file has to be closed by hand to get buffered
    // data onto the disk.
    out.close();
    // m_leaves does not fit the shortened document: "_" moves from position 23 to 21.
    const QList<Leaf> leaves = leavesOf(*document);
    for (const Leaf &leaf : leaves) {
        const QString path = JsonPathSyntax::write(*document, leaf.position, PathSyntax::jq);
        // A path is a whole jq program by itself, so each leaf gets its own process and yields a
        // single line.
        QCOMPARE(runScript(jq, {path, file}), QStringList{leaf.value});
    }
}

// {1, 0} tries to step into the number 4 under "a b", and {99} lies beyond the 24 members of the
// root. Both must throw rather than return a partial path.
void TestJsonPathSyntax::throughScalarFails()
{
    QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                             JsonPathSyntax::write(*m_document, {1, 0}, PathSyntax::javaScript));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, JsonPathSyntax::write(*m_document, {99}, PathSyntax::jq));
}

QTEST_APPLESS_MAIN(TestJsonPathSyntax)
#include "tst_jsonpathsyntax.moc"
