// Every way text reaches a tool page (typing, paste, file open) must give
// the tool exactly that text, and an edit elsewhere must not change it.
#include "core/charset_tools/CharsetTools.h"
#include "core/hash_tools/HashTools.h"
#include "core/json/JsonTools.h"
#include "ui/charset_view/CharInspectorView.h"
#include "ui/encoding_views/HashView.h"
#include "ui/json_views/JsonEscapeView.h"
#include "ui/kit/Kit.h"
#include "ui/kit/components/MessageBar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace dexaro;

namespace {

enum class Entry { typing, paste, file };
enum class Page { jsonEscape, hash, charInspector };

// Answers the open-file dialog with a preset path, so no real dialog appears. An object installs
// itself as the PlatformServices instance when built and clears it when destroyed, so it must
// outlive the click it serves, and two must not overlap. While path is unset, the answer is that
// no file was chosen.
class OpenAnswer : public PlatformServices
{
public:
    OpenAnswer() { setInstance(this); }
    ~OpenAnswer() override { setInstance(nullptr); }
    std::optional<QString> openFileName(QWidget *, const QString &) override { return path; }
    std::optional<QString> saveFileName(QWidget *, const QString &, const QString &) override { return {}; }
    void setClipboardText(const QString &) override {}
    std::optional<QString> path;
};

// One tool page on screen with its input pane and what it computed.
struct ToolPage
{
    // Owns the page. The two pointers below and the functions that follow refer into it without
    // owning it, so they are valid only as long as this widget. Moving a ToolPage is fine, as the
    // view itself stays where it is on the heap.
    std::unique_ptr<QWidget> widget;
    InputPane *pane = nullptr;
    TextController *input = nullptr;
    // The tool's result for the text it was given, as the page shows it.
    std::function<QString()> shown;
    // The result the tool must show for `text`.
    std::function<QString(const QString &)> expected;

    // Builds the view for the page and records how to feed it and how to read it. `shown` reads
    // what the page displays, while `expected` calls the core function directly, so a difference
    // between them means that the page worked on other text. A new page needs both functions in
    // the same format.
    static ToolPage open(Page page)
    {
        ToolPage tool;
        switch (page) {
        case Page::jsonEscape: {
            auto *view = new JsonEscapeView;
            tool.widget.reset(view);
            tool.pane = view->transformView()->inputPane();
            tool.input = view->transformView()->controller();
            tool.shown = [view] { return view->transformView()->outputPane()->text(); };
            tool.expected = [](const QString &text) { return JsonTools::escape(text); };
            break;
        }
        case Page::hash: {
            auto *view = new HashView;
            tool.widget.reset(view);
            tool.pane = view->inputPane();
            tool.input = view->input();
            // Compares the first row with the first digest, so the view and HashTools::digests
            // must begin with the same algorithm.
            tool.shown = [view] { return view->rows().first()->value(); };
            tool.expected = [](const QString &text) { return HashTools::digests(text).first().hex; };
            break;
        }
        case Page::charInspector: {
            auto *view = new CharInspectorView;
            tool.widget.reset(view);
            tool.pane = view->inputPane();
            tool.input = view->input();
            // Turns the characters into one line of code point notations, used for both the shown
            // and the expected side. Invisible characters such as CR or NUL thus show up as a
            // difference. The lambdas below copy it, because this local is gone when open()
            // returns.
            auto codePoints = [](const QList<CharInfo> &chars) {
                QStringList points;
                for (const CharInfo &info : chars)
                    points << info.notation();
                return points.join(u' ');
            };
            tool.shown = [view, codePoints] {
                const auto &result = view->live()->result();
                // Before a result exists this gives an empty string, and the callers' QTRY_COMPARE
                // goes on polling.
                return result.value ? codePoints(result.value->chars) : QString();
            };
            tool.expected = [codePoints](const QString &text) {
                return codePoints(CharsetTools::inspect(text));
            };
            break;
        }
        }
        tool.widget->resize(1000, 700);
        tool.widget->show();
        return tool;
    }
};

// Types `text` key by key: a line break is the Enter key.
void typeText(QWidget *editor, const QString &text)
{
    // Works unit by unit, so a surrogate pair would arrive as two separate key events; callers
    // keep such text out with typeable(). LF becomes Return, which leaves the choice of break to
    // the editor, and Tab is sent as a key.
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(editor, Qt::Key_Return);
        else if (c == u'\t')
            QTest::keyClick(editor, Qt::Key_Tab);
        else if (c.unicode() < 0x80)
            QTest::keyClicks(editor, QString(c));
        else // what a keyboard layout or compose key sends for other characters
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Tells whether typeText can produce the text: LF, tab and printable units pass. "a\rb" fails
// because CR is a control character, and an emoji fails because it is made of surrogates.
bool typeable(const QString &text)
{
    for (const QChar c : text) {
        if (c != u'\n' && c != u'\t' && (!c.isPrint() || c.isSurrogate()))
            return false;
    }
    return true;
}

// True if the text survives a round trip through UTF-8. A lone surrogate has no valid encoding and
// comes back as a replacement character, so the comparison fails.
bool encodable(const QString &text)
{
    return QString::fromUtf8(text.toUtf8()) == text;
}

} // namespace

// Lets the two enums travel through QTest's data columns. The macro has to stand at global scope,
// outside the namespace above, and before the test class uses the types.
Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Page)

class TestTextFidelity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void toolsComputeOnTheGivenText_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("text");

        const QList<std::pair<const char *, QString>> texts{
            {"CR", QStringLiteral("a\rb\rc")},
            {"CRLF", QStringLiteral("a\r\nb\r\n")},
            {"mixed", QStringLiteral("a\r\nb\nc\rd")},
            {"trailing break", QStringLiteral("line1\nline2\n")},
            {"tab and trailing break", QStringLiteral("a\tb\n")},
            {"BOM", QChar(0xFEFF) + QStringLiteral("{\"a\":1}")},
            {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
            {"lone surrogates", QStringLiteral("x") + QChar(0xD800) + u'y' + QChar(0xDC00)},
            {"line and paragraph separators", QStringLiteral("a\u2028b\u2029c")},
            {"emoji", QStringLiteral("\U0001F600 e\u0301")},
        };
        const QList<std::pair<const char *, Page>> pages{{"JSON Escape", Page::jsonEscape},
                                                         {"Hash", Page::hash},
                                                         {"Character Inspector", Page::charInspector}};
        const QList<std::pair<const char *, Entry>> entries{
            {"typed", Entry::typing}, {"pasted", Entry::paste}, {"opened", Entry::file}};
        // Crosses pages, entries and texts into rows named like "Hash, pasted, CRLF". Paste is not
        // filtered, so it alone gives 3 × 10 = 30 rows.
        for (const auto &[pageName, page] : pages) {
            for (const auto &[entryName, entry] : entries) {
                for (const auto &[textName, text] : texts) {
                    // A keyboard gives line feeds and printable text only; a
                    // UTF-8 file cannot hold a lone surrogate.
                    if ((entry == Entry::typing && !typeable(text)) ||
                        (entry == Entry::file && !encodable(text)))
                        continue;
                    QTest::addRow("%s, %s, %s", pageName, entryName, textName) << page << entry << text;
                }
            }
        }
    }

    void toolsComputeOnTheGivenText()
    {
        QFETCH(Page, page);
        QFETCH(Entry, entry);
        QFETCH(QString, text);
        ToolPage tool = ToolPage::open(page);
        QVERIFY(QTest::qWaitForWindowExposed(tool.widget.get()));
        CodeField *editor = tool.pane->editor();
        editor->setFocus();

        // Both live outside the switch, so that the file and the installed services last until the
        // end of the test, after the page has finished loading.
        QTemporaryDir dir;
        OpenAnswer services;
        switch (entry) {
        case Entry::typing:
            typeText(editor, text);
            break;
        case Entry::paste:
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            break;
        case Entry::file: {
            const QString path = dir.filePath(QStringLiteral("input.txt"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file is opened without QIODevice::Text, so breaks reach the disk byte for byte
            // on any platform. Closing it flushes the data before the page reads it.
            file.write(text.toUtf8());
            file.close();
            services.path = path;
            // Connected before the click, so the signal cannot slip by. wait() counts only signals
            // that arrive while it waits, which means the file must finish loading after click()
            // has returned.
            QSignalSpy opened(tool.pane, &InputPane::fileOpened);
            tool.pane->openButton()->click();
            QVERIFY(opened.wait());
            break;
        }
        }
        // The controller must hold the exact text at once, while the tool's result may come later
        // and is therefore polled.
        QCOMPARE(tool.input->text(), text);
        QTRY_COMPARE(tool.shown(), tool.expected(text));

        // An edit elsewhere (type at the end, then take it back) leaves the
        // given text exactly as it was.
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("x"));
        QCOMPARE(tool.input->text(), text + u'x');
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(tool.input->text(), text);
        QTRY_COMPARE(tool.shown(), tool.expected(text));

        // Copying everything gives back exactly the text.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        // Breaks, NUL and lone surrogates must come through the editor's selection and copy
        // unchanged, not turned into the kind of break the editor uses for display.
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    // "a" and Enter hashes "a\n": the typed line break is part of the text.
    void typedTrailingBreakIsHashed()
    {
        ToolPage tool = ToolPage::open(Page::hash);
        QVERIFY(QTest::qWaitForWindowExposed(tool.widget.get()));
        tool.pane->editor()->setFocus();
        QTest::keyClicks(tool.pane->editor(), QStringLiteral("a"));
        QTest::keyClick(tool.pane->editor(), Qt::Key_Return);
        // A fixed digest instead of tool.expected(), so this check does not lean on HashTools for
        // its own answer.
        QTRY_COMPARE(tool.shown(), QStringLiteral("60b725f10c9c85c70d97880dfe8191b3"));
    }

    // Enter adds the text's own kind of break, so typing in a CRLF text
    // keeps it CRLF.
    void enterFollowsTheLineEnding_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("expected");
        // With no break to follow, Enter falls back to LF.
        QTest::newRow("empty") << QString() << QStringLiteral("b\nc");
        QTest::newRow("LF") << QStringLiteral("a\n") << QStringLiteral("a\nb\nc");
        QTest::newRow("CRLF") << QStringLiteral("a\r\n") << QStringLiteral("a\r\nb\r\nc");
        QTest::newRow("CR") << QStringLiteral("a\r") << QStringLiteral("a\rb\rc");
        // Two CRLF against one LF: the majority decides, not the nearest break, so Enter adds CRLF
        // although the line just before the caret ends with LF.
        QTest::newRow("mixed, mostly CRLF")
            << QStringLiteral("a\r\nb\r\nc\n") << QStringLiteral("a\r\nb\r\nc\nb\r\nc");
    }

    void enterFollowsTheLineEnding()
    {
        QFETCH(QString, start);
        QFETCH(QString, expected);
        // The inspector lists code points, so a CR and an LF appear separately and a wrong kind of
        // break is visible in the result too.
        ToolPage tool = ToolPage::open(Page::charInspector);
        QVERIFY(QTest::qWaitForWindowExposed(tool.widget.get()));
        CodeField *editor = tool.pane->editor();
        editor->setFocus();
        // The start text is pasted, because typing could not produce its CR or CRLF. The paste
        // leaves the caret at the end, where "b", Enter and "c" follow.
        QGuiApplication::clipboard()->setText(start);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        typeText(editor, QStringLiteral("b\nc"));
        QCOMPARE(tool.input->text(), expected);
        QTRY_COMPARE(tool.shown(), tool.expected(expected));
    }

    // Invalid UTF-8 in a file becomes U+FFFD, and the page says so once.
    void invalidFileIsReportedOnce()
    {
        QWidget window;
        // The view sits inside a plain window because the message is looked up below through that
        // window. The window also owns the view and deletes it.
        auto *view = new HashView(&window);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bytes FF and FE never occur in valid UTF-8. Each becomes its own U+FFFD, which gives
        // the count of 2 in the message, and the CRLF after them must stay as it is.
        file.write("ok \xff\xfe\r\n");
        file.close();
        OpenAnswer services;
        services.path = path;
        QSignalSpy opened(view->inputPane(), &InputPane::fileOpened);
        view->inputPane()->openButton()->click();
        QVERIFY(opened.wait());
        QCOMPARE(view->input()->text(), QStringLiteral("ok \uFFFD\uFFFD\r\n"));
        // The text alone would not tell the user that characters were lost, so the notice is
        // checked along with its byte count.
        QCOMPARE(MessageBar::of(&window)->message(),
                 QStringLiteral("The file is not valid UTF-8; 2 bytes were replaced"));
    }
};

QTEST_MAIN(TestTextFidelity)
#include "tst_text_fidelity.moc"
