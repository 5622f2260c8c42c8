/*
 * Feeds sample texts to clipboardkind::classify and checks which kind comes back, or that none
 * does. The table starts with texts that have a kind and goes on to ordinary texts that resemble
 * one but must stay unclassified. Several samples fit more than one kind, so their rows fix which
 * kind wins; changing a rule or the order of the checks in the classifier can move them. The last
 * test calls the helper for JSON with comments directly.
 */
#include "core/clip_detect/ClipboardKind.h"
#include "core/clip_detect/TextShapes.h"

#include <QTest>

using namespace dexaro;

// Lets Qt Test store the optional in a QVariant for its data columns. The macro has to stand at
// global scope, outside any namespace.
Q_DECLARE_METATYPE(std::optional<dexaro::ClipboardKind>)

namespace {

using Kind = std::optional<ClipboardKind>;

// Three parts joined by dots, split over adjacent literals that the compiler joins into one
// string.
const char *sampleJwt = "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
                        "eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4gRG9lIiwiaWF0IjoxNTE2MjM5MDIyfQ."
                        "SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c";

} // namespace

class TestClipboardKind : public QObject
{
    Q_OBJECT

private slots:
    void classify_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Kind>("expected");
        // The Kind parameter turns both a plain ClipboardKind and std::nullopt into the column's
        // exact type, which Qt Test insists on when a row is filled.
        const auto row = [](const char *name, const QString &text, Kind kind) {
            QTest::newRow(name) << text << kind;
        };
        // Each kind, with the shapes people actually copy.
        row("jwt", QString::fromLatin1(sampleJwt), ClipboardKind::jwt);
        // Whitespace around the token must not hide it.
        row("jwt with spaces around", QStringLiteral("  %1\n").arg(QString::fromLatin1(sampleJwt)),
            ClipboardKind::jwt);
        row("json object", QStringLiteral("{\"a\": [1, 2, {\"b\": null}]}"), ClipboardKind::json);
        row("empty object is JSON", QStringLiteral("{}"), ClipboardKind::json);
        row("json array multi-line", QStringLiteral("[\n  1,\n  2\n]"), ClipboardKind::json);
        // The comma before the closing brace is accepted along with the comment, though strict
        // JSON forbids both.
        row("jsonc line comment", QStringLiteral("{\n  // editor\n  \"tabSize\": 2,\n}"),
            ClipboardKind::jsonWithComments);
        row("jsonc block comment", QStringLiteral("{ /* x */ \"a\": 1 }"), ClipboardKind::jsonWithComments);
        row("yaml", QStringLiteral("name: app\nversion: 1.2\nitems:\n  - a\n  - b\n"), ClipboardKind::yaml);
        row("yaml document marker", QStringLiteral("---\nkind: Pod\nmetadata:\n  name: web\n"),
            ClipboardKind::yaml);
        row("xml", QStringLiteral("<?xml version=\"1.0\"?>\n<root><a>1</a></root>"), ClipboardKind::xml);
        row("xml without declaration", QStringLiteral("<note><to>Tove</to></note>"), ClipboardKind::xml);
        row("cron", QStringLiteral("*/5 * * * *"), ClipboardKind::cron);
        // Six fields instead of five, with the seconds first.
        row("cron with seconds", QStringLiteral("0 30 9 * * MON-FRI"), ClipboardKind::cron);
        row("cron macro", QStringLiteral("@daily"), ClipboardKind::cron);
        // Ten digits are read as seconds and thirteen as milliseconds. Eleven digits match neither
        // and appear among the negatives.
        row("timestamp seconds", QStringLiteral("1700000000"), ClipboardKind::unixTimestamp);
        row("timestamp millis", QStringLiteral("1700000000123"), ClipboardKind::unixTimestamp);
        row("iso date", QStringLiteral("2026-12-16"), ClipboardKind::isoDate);
        row("iso date time", QStringLiteral("2026-12-16T10:20:30.5+01:00"), ClipboardKind::isoDate);
        row("uuid", QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301"), ClipboardKind::uuid);
        // Opens with a brace like a JSON object but must still be taken for a UUID.
        row("uuid braced", QStringLiteral("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}"), ClipboardKind::uuid);
        row("base64", QStringLiteral("SGVsbG8sIHdvcmxkIQ=="), ClipboardKind::base64);
        // 19 characters, so the last group of four is one short and its padding sign is missing.
        row("base64 unpadded", QStringLiteral("U29tZSB0ZXh0IGhlcmU"), ClipboardKind::base64);
        row("image data uri", QStringLiteral("data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAE="),
            ClipboardKind::base64Image);
        row("url encoded", QStringLiteral("name%3DJohn%20Smith%26age%3D30"), ClipboardKind::urlEncoded);
        row("form data", QStringLiteral("a=1&b=two&c=%C3%A9"), ClipboardKind::urlEncoded);
        row("url", QStringLiteral("https://example.com/path?q=1#top"), ClipboardKind::url);
        // Contains a percent escape as well, so the URL kind has to win over urlEncoded.
        row("url with escapes is a URL", QStringLiteral("https://example.com/a%20b"), ClipboardKind::url);
        row("hex colour", QStringLiteral("#1e90ff"), ClipboardKind::hexColor);
        row("short hex colour", QStringLiteral("#fff"), ClipboardKind::hexColor);
        // Lowercase keywords and a missing semicolon must not matter.
        row("sql select", QStringLiteral("select id, name from users where id = 1"), ClipboardKind::sql);
        row("sql multi-line", QStringLiteral("INSERT INTO t (a)\nVALUES (1);"), ClipboardKind::sql);
        row("sql create", QStringLiteral("CREATE TABLE t (id int primary key)"), ClipboardKind::sql);
        row("markdown", QStringLiteral("# Title\n\nSome **bold** text and a [link](https://x.y).\n"),
            ClipboardKind::markdown);
        row("markdown list and code", QStringLiteral("Steps:\n\n- run `make`\n- done\n"),
            ClipboardKind::markdown);
        row("regex literal", QStringLiteral("/^\\d{3}-\\d{4}$/g"), ClipboardKind::regex);
        row("bare regex", QStringLiteral("^[A-Z][a-z]+\\s\\w+$"), ClipboardKind::regex);

        // Tricky negatives: ordinary text must stay unclassified.
        row("empty", QString(), std::nullopt);
        row("whitespace", QStringLiteral(" \n\t "), std::nullopt);
        row("plain number under nine digits", QStringLiteral("12345678"), std::nullopt);
        row("small number", QStringLiteral("42"), std::nullopt);
        row("eleven digits", QStringLiteral("12345678901"), std::nullopt);
        row("plain word", QStringLiteral("hello"), std::nullopt);
        // Twenty letters, a multiple of four and all within the base64 alphabet, so alphabet and
        // length alone are not enough to call a text base64.
        row("long word", QStringLiteral("Internationalization"), std::nullopt);
        row("identifier", QStringLiteral("user_account_settings"), std::nullopt);
        // The same trap: 32 hex digits also form well-shaped base64.
        row("hex digest", QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"), std::nullopt);
        // Begins with an SQL keyword but is plain prose.
        row("sentence", QStringLiteral("Select the option you want and press OK."), std::nullopt);
        // The first line looks like a YAML key and value; the second does not fit.
        row("prose with colon", QStringLiteral("Note: this is important.\nPlease read it."), std::nullopt);
        row("parenthesised prose", QStringLiteral("See the docs (chapter 3) for more."), std::nullopt);
        row("broken json", QStringLiteral("{\"a\": }"), std::nullopt);
        // Valid JSON on its own, but a bare scalar is too common a word to count as a document.
        row("json scalar", QStringLiteral("true"), std::nullopt);
        // Has the shape of a date, but there is no month 13, so the values must be checked too.
        row("invalid date", QStringLiteral("2026-13-45"), std::nullopt);
        // Has as many words as a cron line has fields.
        row("five words", QStringLiteral("one two three four five"), std::nullopt);
        // The shape is right, but minutes end at 59.
        row("bad cron", QStringLiteral("99 * * * *"), std::nullopt);
        row("single tag text", QStringLiteral("<br>"), std::nullopt);
        row("email-ish", QStringLiteral("john@example.com"), std::nullopt);
        // The percent sign is followed by a space, not by two hex digits.
        row("percent in prose", QStringLiteral("up 20% this year"), std::nullopt);
        // One character over the limit, built from maxLength so that the row follows when the
        // limit changes.
        row("too long", QString(clipboardkind::maxLength + 1, u'{'), std::nullopt);
    }

    void classify()
    {
        QFETCH(QString, text);
        QFETCH(Kind, expected);
        const Kind kind = clipboardkind::classify(text);
        // The message names the kind that was actually found, or "nothing" for an empty optional,
        // which must not be dereferenced.
        QVERIFY2(kind == expected,
                 qPrintable(kind ? clipboardkind::describe(*kind) : QStringLiteral("nothing")));
    }

    void commentsAreFoundOutsideStrings()
    {
        using clipboardkind::shapes::isJsonWithComments;
        // The slashes in the address belong to a string, so the block comment is what counts here.
        // Commas before a closing bracket or brace are tolerated.
        QVERIFY(isJsonWithComments(QStringLiteral("{\"u\": \"http://x\", /* c */ \"b\": [1,],}")));
        // "//" inside a string is no comment: that is plain JSON.
        QVERIFY(!isJsonWithComments(QStringLiteral("{\"u\": \"http://x\"}")));
        // An unclosed comment makes the whole text invalid.
        QVERIFY(!isJsonWithComments(QStringLiteral("{ /* never closed ")));
        // With the comment removed, the number 5 is left, and a bare scalar is not accepted.
        QVERIFY(!isJsonWithComments(QStringLiteral("// a number is no document\n5")));
    }
};

QTEST_GUILESS_MAIN(TestClipboardKind)
#include "tst_clipboard_kind.moc"
