/*
 * Checks the small text helpers around the editor and the file functions: byte counts, text
 * statistics, the status line, the rows of a viewer, and picking and saving files. Most tests are
 * tables of an input and the exact text or offsets expected for it. Offsets count UTF-16 units,
 * while the characters shown to a user count whole code points, and several rows exist to keep the
 * two apart. The file tests create a FakeServices first and set its answers, because these stand
 * in for the user's choice in the dialogs.
 */
#include "FakeServices.h"
#include "ui/kit/components/ByteCount.h"
#include "ui/kit/editor/TextRows.h"
#include "ui/kit/editor/TextStats.h"
#include "ui/kit/editor/TextStatusLine.h"
#include "ui/kit/files/Files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace dexaro;

namespace {

// Three UTF-16 units but two characters: the accented letter takes one unit and 2 bytes in UTF-8,
// the emoji two units and 4 bytes, which makes 6 bytes in all.
const QString eAcuteEmoji = QStringLiteral("\u00E9\U0001F600");

} // namespace

class TestText : public QObject
{
    Q_OBJECT

private slots:
    // Units step by 1000. Values below ten of a unit show one decimal, larger ones none.
    void byteCountTable_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "0 bytes";
        QTest::newRow("999") << qint64(999) << "999 bytes";
        QTest::newRow("1000") << qint64(1000) << "1.0 KB";
        QTest::newRow("1500") << qint64(1500) << "1.5 KB";
        // Rounding comes after the choice of format: 9.999 still counts as below ten, so it keeps
        // its decimal and becomes 10.0.
        QTest::newRow("9999 rounds up to ten") << qint64(9999) << "10.0 KB";
        QTest::newRow("15000") << qint64(15000) << "15 KB";
        // The unit is chosen before rounding, so 999.999 KB is shown as 1000 KB and not as 1.0 MB.
        QTest::newRow("999999 stays in KB") << qint64(999999) << "1000 KB";
        QTest::newRow("400000") << qint64(400000) << "400 KB";
        QTest::newRow("2500000") << qint64(2500000) << "2.5 MB";
        QTest::newRow("1.5e12 never past GB") << qint64(1500000000000) << "1500 GB";
    }

    void byteCountTable()
    {
        QFETCH(qint64, n);
        QFETCH(QString, expected);
        QCOMPARE(byteCount(n), expected);
    }

    void stats_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<qint64>("characters");
        QTest::addColumn<qint64>("bytes");
        // An empty text still has one line here, although the status line below reports 0 lines
        // for it.
        QTest::newRow("empty") << QString() << 1 << qint64(0) << qint64(0);
        QTest::newRow("accent and emoji") << eAcuteEmoji << 1 << qint64(2) << qint64(6);
        // The break at the end starts a third, empty line, and both breaks count as characters and
        // bytes.
        QTest::newRow("trailing newline") << QStringLiteral("a\nb\n") << 3 << qint64(4) << qint64(4);
        // Half a pair has no valid UTF-8 form; it counts as one character of 3 bytes.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << 1 << qint64(1) << qint64(3);
        // U+07FF is the last code point of two bytes in UTF-8 and U+0800 the first of three, so
        // the sum is 5.
        QTest::newRow("two-byte") << QStringLiteral("\u07FF\u0800") << 1 << qint64(2) << qint64(5);
    }

    void stats()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(qint64, characters);
        QFETCH(qint64, bytes);
        const TextStats stats = TextStats::compute(text);
        QCOMPARE(stats.lineCount(), lines);
        QCOMPARE(stats.characters, characters);
        QCOMPARE(stats.bytes, bytes);
    }

    void statsCacheMatchesByIdentity()
    {
        // Seven units, the same as the other text below, so a cache that compared only sizes would
        // give a wrong answer there.
        const QString text = QStringLiteral("one\ntwo");
        QCOMPARE(TextStats::of(text).lineStarts, QList<qint32>({0, 4}));
        // Another object with other content at the same size must not hit the cache.
        QString other = QStringLiteral("x\nyz\nab");
        QCOMPARE(TextStats::of(other).lineStarts, QList<qint32>({0, 2, 5}));
        // Editing a cached text in place detaches it, so stale stats are never returned.
        other[0] = u'\n';
        // The text is now two breaks, "yz", a break and "ab", so the first line is empty and a
        // start at 1 joins the old ones.
        QCOMPARE(TextStats::of(other).lineStarts, QList<qint32>({0, 1, 2, 5}));
    }

    // A base of -1 stands for no selection. The position shown is that of the extent, the moving
    // end, and columns count characters from 1.
    void status_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("base");
        QTest::addColumn<qsizetype>("extent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty, no caret")
            << QString() << qsizetype(-1) << qsizetype(-1) << "0 lines  \u00B7  0 chars  \u00B7  0 bytes";
        QTest::newRow("empty with caret") << QString() << qsizetype(0) << qsizetype(0)
                                          << "Ln 1, Col 1  \u00B7  0 lines  \u00B7  0 chars  \u00B7  0 bytes";
        // Offset 3 has two characters before it, the accented letter and the emoji, so the column
        // is 3 and not 4.
        QTest::newRow("caret after emoji") << eAcuteEmoji << qsizetype(3) << qsizetype(3)
                                           << "Ln 1, Col 3  \u00B7  1 line  \u00B7  2 chars  \u00B7  6 bytes";
        // Units 1 to 3 are the two halves of the emoji, which count as one selected character.
        QTest::newRow("selection of the emoji")
            << eAcuteEmoji << qsizetype(1) << qsizetype(3)
            << "Ln 1, Col 3 (1 selected)  \u00B7  1 line  \u00B7  2 chars  \u00B7  6 bytes";
        // The second line starts at offset 3, so offset 4 is its second column. The break is one
        // of the 5 characters.
        QTest::newRow("second line") << QStringLiteral("ab\ncd") << qsizetype(4) << qsizetype(4)
                                     << "Ln 2, Col 2  \u00B7  2 lines  \u00B7  5 chars  \u00B7  5 bytes";
        // An extent of 9 lies outside a text of 2 units, so the position is left out and the
        // counts remain.
        QTest::newRow("selection beyond the text is ignored")
            << QStringLiteral("ab") << qsizetype(0) << qsizetype(9)
            << "1 line  \u00B7  2 chars  \u00B7  2 bytes";
        QTest::newRow("grouped selection")
            << QString(1500, u'a') << qsizetype(0) << qsizetype(1500)
            << "Ln 1, Col 1,501 (1,500 selected)  \u00B7  1 line  \u00B7  1,500 chars"
               "  \u00B7  1,500 bytes";
    }

    void status()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, base);
        QFETCH(qsizetype, extent);
        QFETCH(QString, expected);
        const std::optional<TextSelection> selection =
            base < 0 ? std::nullopt : std::optional(TextSelection{base, extent});
        QCOMPARE(TextStatusLine::describe(text, selection), expected);
    }

    void grouping_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("small") << qint64(999) << "999";
        QTest::newRow("thousand") << qint64(1000) << "1,000";
        QTest::newRow("million") << qint64(1234567) << "1,234,567";
    }

    void grouping()
    {
        QFETCH(qint64, n);
        QFETCH(QString, expected);
        QCOMPARE(TextStatusLine::grouped(n), expected);
    }

    // Long lines are cut into rows of at most 1000 units. The 2500 units give rows of 1000, 1000
    // and 500, and "b" gives a fourth.
    void viewerRowsOfALongLine()
    {
        const TextRows rows = TextRows::build(QString(2500, u'a') + QStringLiteral("\nb"));
        QCOMPARE(rows.size(), 4);
        // The line number appears on the first row of a line; 0 marks a row that continues it.
        QCOMPARE(rows.lines, QList<qint32>({1, 0, 0, 2}));
        QCOMPARE(rows.starts, QList<qint32>({0, 1000, 2000, 2501}));
        // Ends are exclusive and leave out the line break: unit 2500 belongs to no row, so the
        // next one starts at 2501.
        QCOMPARE(rows.ends, QList<qint32>({1000, 2000, 2500, 2502}));
        QCOMPARE(rows.widest, 1000);
        QCOMPARE(rows.lineCount, 2);
    }

    void viewerRowsKeepSurrogatePairsWhole()
    {
        // The pair occupies units 999 and 1000: it moves to the second row whole.
        const QString text = QString(999, u'a') + QStringLiteral("\U0001F600") + QString(10, u'b');
        const TextRows rows = TextRows::build(text);
        // The first row ends one unit short of the limit of 1000, because cutting there would
        // leave half the emoji on each side.
        QCOMPARE(rows.ends.first(), 999);
        QCOMPARE(rows.starts.at(1), 999);
        QCOMPARE(rows.lines, QList<qint32>({1, 0}));
    }

    void viewerRowsDropCarriageReturns()
    {
        const QString text = QStringLiteral("ab\r\ncd\r\n\r\nx\r");
        // The last row covers units 10 to 12, "x" and the carriage return, because no line feed
        // follows. The third line is a row with equal start and end.
        const TextRows rows = TextRows::build(text);
        QStringList shown;
        for (qsizetype i = 0; i < rows.size(); ++i)
            shown << text.mid(rows.starts[i], rows.ends[i] - rows.starts[i]);
        // A carriage return that does not end a line is text and stays.
        QCOMPARE(shown, QStringList({"ab", "cd", "", "x\r"}));
        QCOMPARE(rows.lines, QList<qint32>({1, 2, 3, 4}));
    }

    // Even an empty text has one row, so a viewer has a first line to number.
    void viewerRowsOfEmptyText()
    {
        const TextRows rows = TextRows::build(QString());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.lineCount, 1);
    }

    void baseName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("extension") << "photo.png"
                                   << "photo";
        QTest::newRow("last extension only") << "archive.tar.gz"
                                             << "archive.tar";
        // A dot at the very start begins the name and not an extension, so nothing is cut off.
        QTest::newRow("dot file") << ".env"
                                  << ".env";
        QTest::newRow("no dot") << "README"
                                << "README";
    }

    void baseName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(files::baseName(name), expected);
    }

    // Both kinds of separator are understood whatever the platform the test runs on.
    void fileNameOfPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("windows") << "C:\\work\\pics\\cat.jpg"
                                 << "cat.jpg";
        QTest::newRow("unix") << "/home/me/cat.jpg"
                              << "cat.jpg";
        QTest::newRow("bare") << "cat.jpg"
                              << "cat.jpg";
    }

    void fileNameOfPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(files::fileNameOf(path), expected);
    }

    void pickTextFileReplacesInvalidUtf8()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Neither 0xff nor 0xfe can occur in UTF-8, and 0xc3 opens a sequence that the file ends
        // before completing. Each of these three bytes gives one U+FFFD.
        file.write("ok \xff\xfe end \xc3");
        // Closing flushes the bytes to disk, so the picker reads the complete file.
        file.close();
        FakeServices services;
        services.openAnswer = path;
        const std::optional<DecodedText> picked = files::pickTextFile(nullptr);
        QVERIFY(picked);
        QCOMPARE(picked->text, QStringLiteral("ok \uFFFD\uFFFD end \uFFFD"));
        QCOMPARE(picked->replacedBytes, 3);
    }

    void pickingCancelledGivesNothing()
    {
        // With no answer set, the dialogs act as cancelled, which gives an empty optional and not
        // an exception.
        FakeServices services;
        QVERIFY(!files::pickTextFile(nullptr));
        QVERIFY(!files::pickFile(nullptr));
    }

    void pickFileReadsBytesAndName()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given because the data starts with a NUL, which would otherwise end it at
        // once.
        file.write(QByteArray("\x00\x01\x02", 3));
        file.close();
        FakeServices services;
        services.openAnswer = path;
        const std::optional<PickedFile> picked = files::pickFile(nullptr);
        QVERIFY(picked);
        QCOMPARE(picked->bytes, QByteArray("\x00\x01\x02", 3));
        QCOMPARE(picked->name, QStringLiteral("data.bin"));
        // Any file may be picked here, so the dialog gets no filter, unlike the one for images
        // below.
        QVERIFY(services.lastFilter.isEmpty());
    }

    void pickImageFiltersImages()
    {
        FakeServices services;
        // The pick is cancelled, but the filter offered to the dialog has been recorded by then.
        QVERIFY(!files::pickImage(nullptr));
        for (const char *extension : {"*.png", "*.jpeg", "*.tiff", "*.webp", "*.tga", "*.psd"})
            QVERIFY2(services.lastFilter.contains(QLatin1String(extension)), extension);
        // A change to the list of formats has to be made here too.
        QCOMPARE(files::imageExtensions().size(), 11);
    }

    void unreadableFileThrows()
    {
        FakeServices services;
        services.openAnswer = QStringLiteral("/nonexistent/dir/file.txt");
        // A file that cannot be read is an error, told apart from a cancelled dialog, which
        // returns nothing. Exceptions derived from std::runtime_error pass as well.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, files::pickTextFile(nullptr));
    }

    void saveBytesWritesTheChosenFile()
    {
        QTemporaryDir dir;
        FakeServices services;
        services.saveAnswer = dir.filePath(QStringLiteral("out.json"));
        // An empty optional means no error. The proposed name is joined from the last argument and
        // the extension: "formatted" and "json" give "formatted.json".
        QVERIFY(!files::saveBytes(nullptr, "{}", QStringLiteral("json"), QStringLiteral("application/json"),
                                  QStringLiteral("formatted")));
        QCOMPARE(services.lastProposedName, QStringLiteral("formatted.json"));
        QCOMPARE(services.lastMimeType, QStringLiteral("application/json"));
        QCOMPARE(files::readAll(*services.saveAnswer), QByteArray("{}"));
    }

    // Cancelling and succeeding both return nothing; only a failed write gives a message for the
    // user.
    void saveBytesCancelAndFailure()
    {
        FakeServices services;
        QVERIFY(!files::saveBytes(nullptr, "x", QStringLiteral("txt"), QStringLiteral("text/plain"),
                                  QStringLiteral("a")));
        services.saveAnswer = QStringLiteral("/nonexistent/dir/a.txt");
        const std::optional<QString> error = files::saveBytes(
            nullptr, "x", QStringLiteral("txt"), QStringLiteral("text/plain"), QStringLiteral("a"));
        QVERIFY(error);
        QVERIFY2(error->startsWith(u"Couldn't save the file: "), qPrintable(*error));
        // The message must go on after the fixed opening, so that the user also learns the reason.
        QVERIFY(error->size() > QStringLiteral("Couldn't save the file: ").size());
    }
};

QTEST_MAIN(TestText)
#include "tst_text.moc"
