/*
 * Drives a CharInspectorView through its text input, filter, buttons and row clicks, and checks
 * the rows, hint, summary and file banner that follow. List updates and file loading may finish
 * after the call that triggers them, so those results are awaited with the QTRY macros. File
 * dialogs are answered by a FakeServices object, which a test installs as the PlatformServices
 * instance and cleanup removes again.
 */
#include "ui/charset_view/CharInspectorView.h"
#include "ui/charset_view/CharRowDelegate.h"
#include "ui/charset_view/CharacterList.h"
#include "ui/charset_view/CharacterModel.h"
#include "ui/kit/Kit.h"

#include <QLabel>
#include <QListView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace dexaro;

namespace {

// nextFile is the answer to the open dialog, and std::nullopt means that the user cancelled.
// Saving is always cancelled and clipboard text is dropped.
class FakeServices : public PlatformServices
{
public:
    std::optional<QString> openFileName(QWidget *, const QString &) override { return nextFile; }
    std::optional<QString> saveFileName(QWidget *, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    void setClipboardText(const QString &) override {}
    std::optional<QString> nextFile;
};

QStringList listedNotations(const CharInspectorView &view)
{
    QStringList notations;
    const CharacterModel *model = view.characterList()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        notations << model->info(row).notation();
    return notations;
}

} // namespace

class TestCharInspectorView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after each test, failed ones included, and drops the global pointer to a FakeServices
    // object that lived on that test's stack.
    void cleanup() { PlatformServices::setInstance(nullptr); }

    void listsAndFiltersCharacters_data();
    void listsAndFiltersCharacters();
    void summarizesTheSample();
    void showsRowDetails();
    void pickSelectsTheCharacter();
    void checksAFileOnAWorker();
    void cancelledOrUnreadableFileKeepsTheText();
};

// Similar texts tell the filters apart: é is non-ASCII but not unusual, while U+200B is both. A
// non-empty hint stands for a state in which the list is not shown.
void TestCharInspectorView::listsAndFiltersCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CharFilter>("filter");
    QTest::addColumn<QStringList>("notations");
    QTest::addColumn<QString>("hint");
    QTest::newRow("all") << u"a\u200Bé"_qs << CharFilter::all << QStringList{"U+0061", "U+200B", "U+00E9"}
                         << "";
    QTest::newRow("non-ascii") << u"a\u200Bé"_qs << CharFilter::nonAscii << QStringList{"U+200B", "U+00E9"}
                               << "";
    QTest::newRow("unusual") << u"a\u200Bé\u00A0"_qs << CharFilter::unusual << QStringList{"U+200B", "U+00A0"}
                             << "";
    QTest::newRow("pure ascii, non-ascii filter")
        << "plain" << CharFilter::nonAscii << QStringList{} << "Every character is ASCII.";
    QTest::newRow("nothing unusual") << u"café"_qs << CharFilter::unusual << QStringList{}
                                     << "No hidden or unusual characters.";
    QTest::newRow("empty text") << "" << CharFilter::all << QStringList{}
                                << "Each character of the text appears here.";
}

void TestCharInspectorView::listsAndFiltersCharacters()
{
    QFETCH(QString, text);
    QFETCH(CharFilter, filter);
    QFETCH(QStringList, notations);
    QFETCH(QString, hint);
    CharInspectorView view;
    view.input()->setText(text);
    view.setFilter(filter);
    QTRY_COMPARE(listedNotations(view), notations);
    QCOMPARE(view.characterList()->showsList(), hint.isEmpty());
    if (!hint.isEmpty())
        QCOMPARE(view.characterList()->hint()->text(), hint);
}

void TestCharInspectorView::summarizesTheSample()
{
    CharInspectorView view;
    view.inputPane()->sampleButton()->click();
    QTRY_VERIFY(view.characterList()->showsList());
    // Recomputing the summary keeps the expected line in step with the sample text; just the count
    // of unusual characters is fixed by hand.
    const QList<CharInfo> chars = CharsetTools::inspect(CharInspectorView::sampleText());
    const CharSummary summary = CharsetTools::summarize(chars);
    QCOMPARE(view.characterList()->model()->rowCount(), chars.size());
    QCOMPARE(
        view.characterList()->summaryLine()->text(),
        u"%1 characters  ·  %2 UTF-8 bytes  ·  %3 non-ASCII  ·  %4 hidden or unusual"_qs.arg(summary.count)
            .arg(summary.utf8Bytes)
            .arg(summary.nonAscii)
            .arg(summary.unusual()));
    // NBSP, ZWSP, BOM, RLM and the soft hyphen.
    QCOMPARE(summary.unusual(), 5);
}

// The name comes first, and a note follows after a dot where there is one. The combining accent is
// an entry of its own, although it is drawn on the a.
void TestCharInspectorView::showsRowDetails()
{
    const QList<CharInfo> chars = CharsetTools::inspect(u"\u200Ba\u0301"_qs);
    QCOMPARE(CharRowDelegate::details(chars[0]), u"ZERO WIDTH SPACE · Invisible"_qs);
    QCOMPARE(CharRowDelegate::details(chars[1]), u"LATIN SMALL LETTER A"_qs);
    QCOMPARE(CharRowDelegate::details(chars[2]), u"COMBINING ACUTE ACCENT · Combining mark"_qs);
}

void TestCharInspectorView::pickSelectsTheCharacter()
{
    CharInspectorView view;
    view.resize(1000, 600);
    view.show();
    // The click below needs real row geometry, so the window has to be shown and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.input()->setText(u"a😀b"_qs);
    QTRY_COMPARE(view.characterList()->model()->rowCount(), 3);

    // Clicking the emoji's row selects both of its code units.
    QListView *list = view.characterList()->listView();
    const QRect emojiRow = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, emojiRow.center());
    // The emoji lies outside the BMP and takes two UTF-16 units, so a is at 0, the emoji at 1 and
    // 2, and b at 3. The selection runs from 1 to the exclusive end 3.
    QCOMPARE(view.input()->selection().start(), 1);
    QCOMPARE(view.input()->selection().end(), 3);
    QCOMPARE(view.pickedOffset(), std::optional<qint32>(1));

    // A pick belongs to its text: editing the text forgets it.
    view.input()->setText(u"a😀bc"_qs);
    QCOMPARE(view.pickedOffset(), std::nullopt);
}

void TestCharInspectorView::checksAFileOnAWorker()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"latin.txt"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 0xE9 follows c, a and f, hence offset 3 in the expected message; with a carriage return
    // after it, it can't be valid UTF-8.
    file.write("caf\xE9\r\nna\xEFve\r\n");
    file.close();
    FakeServices services;
    services.nextFile = path;
    PlatformServices::setInstance(&services);

    CharInspectorView view;
    view.checkFileButton()->click();
    QTRY_COMPARE(view.input()->text(), u"café\r\nnaïve\r\n"_qs);
    QVERIFY(!view.fileBanner()->isHidden());
    QVERIFY(!view.fileBanner()->isError());
    QCOMPARE(
        view.fileBanner()->message(),
        u"latin.txt: Windows-1252 (Latin-1). Not valid UTF-8 (first bad byte at offset 3), so each byte is "
        "read as one Windows-1252 character. Could also be another 8-bit code page such as ISO 8859-2 or "
        "KOI8-R; only the bytes above 0x7F would differ. Line endings: CRLF."_qs);
    // café and its CRLF give 4 + 2 rows, naïve and its CRLF 5 + 2, together 13.
    QTRY_COMPARE(view.characterList()->model()->rowCount(), 13);

    // The banner describes the bytes of the file, so it goes once the text differs from them.
    view.input()->setText(view.input()->text() + u"!"_qs);
    QVERIFY(view.fileBanner()->isHidden());
}

// Covers a cancelled dialog first and then a path that can't be opened; neither may replace the
// text or bring up the banner.
void TestCharInspectorView::cancelledOrUnreadableFileKeepsTheText()
{
    FakeServices services;
    PlatformServices::setInstance(&services);
    CharInspectorView view;
    view.input()->setText(u"keep me"_qs);
    services.nextFile = std::nullopt;
    view.checkFileButton()->click();
    services.nextFile = u"/nonexistent/dexaro/file.txt"_qs;
    view.checkFileButton()->click();
    QCOMPARE(view.input()->text(), u"keep me"_qs);
    QVERIFY(view.fileBanner()->isHidden());
}

QTEST_MAIN(TestCharInspectorView)
#include "tst_charinspectorview.moc"
