/*
 * Checks the export of JSON to an Excel workbook, from small helpers up to the finished file.
 * XlsxWriter::table turns the text into headers and typed cells, which describe renders as short
 * strings for comparison, and XlsxWriter::xlsx turns the same kind of text into the bytes of a zip
 * archive. Those bytes are checked in three ways: field by field with read16 and read32, through a
 * Python script, and with unzip. The last two are skipped where the program is not installed.
 */
#include "core/errors/ToolException.h"
#include "core/json/JsonParseException.h"
#include "core/xlsx/XlsxWriter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace dexaro;

// Limits are tested at two points: table rejects bad JSON and too many rows or columns, while the
// length of a cell matters only to xlsx.
class TestXlsxWriter : public QObject
{
    Q_OBJECT

private slots:
    void columnName_data();
    void columnName();
    void table_data();
    void table();
    void tableFailures_data();
    void tableFailures();
    void tooManyColumns();
    void xmlEscape();
    void crc32_data();
    void crc32();
    void buildFailures_data();
    void buildFailures();
    void longestCellIsWritten();
    void zipLayout();
    void workbookReadsBack_data();
    void workbookReadsBack();
    void unzipAcceptsWorkbook_data();
    void unzipAcceptsWorkbook();
};

void TestXlsxWriter::columnName_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "A";
    QTest::newRow("25") << 25 << "Z";
    QTest::newRow("26") << 26 << "AA";
    // Column names have no zero digit, so A counts as 1 and the index is one less than the value
    // of the name: ZZ is 26 * 26 + 26 - 1 = 701, and the next name needs a third letter.
    QTest::newRow("701") << 701 << "ZZ";
    QTest::newRow("702") << 702 << "AAA";
    // X, F and D count 24, 6 and 4, so the index is 24 * 676 + 6 * 26 + 4 - 1 = 16383, the last
    // column of a sheet. tooManyColumns tests the same limit.
    QTest::newRow("16383") << 16383 << "XFD";
}

void TestXlsxWriter::columnName()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QCOMPARE(XlsxWriter::columnName(index), name);
}

namespace {

// Cells written as short texts: n:1, t:x, b:true, "-" for empty.
QStringList describe(const XlsxTable &table)
{
    QStringList rows;
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        QStringList cells;
        // Runs over the headers, so each line has one entry per column and a value under the wrong
        // header shows up as a shifted entry.
        for (qsizetype c = 0; c < table.headers.size(); ++c) {
            const XlsxCell cell = table.cell(r, c);
            // The prefix separates values that look alike: the text 1 gives t:1 and the number 1
            // gives n:1. A cell holding none of the three types counts as empty.
            if (const auto *text = std::get_if<XlsxText>(&cell))
                cells.append(QStringLiteral("t:") + text->text);
            else if (const auto *number = std::get_if<XlsxNumber>(&cell))
                cells.append(QStringLiteral("n:") + number->text);
            else if (const bool *flag = std::get_if<bool>(&cell))
                cells.append(*flag ? QStringLiteral("b:true") : QStringLiteral("b:false"));
            else
                cells.append(QStringLiteral("-"));
        }
        rows.append(cells.join(QLatin1Char(' ')));
    }
    return rows;
}

} // namespace

void TestXlsxWriter::table_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("nested object") << "{\"a\":{\"b\":1,\"c\":[1,2]},\"d\":null}"
                                   << QStringList{"a.b", "a.c", "d"} << QStringList{"n:1 t:[1,2] -"};
    QTest::newRow("scalars") << "[1,\"x\",true]" << QStringList{"value"}
                             << QStringList{"n:1", "t:x", "b:true"};
    QTest::newRow("sparse rows") << "[{\"a\":1},{\"b\":2}]" << QStringList{"a", "b"}
                                 << QStringList{"n:1 -", "- n:2"};
    // A number stays a number up to 15 significant digits, which is the precision Excel keeps. The
    // first value has 17 digits and the last has 16, so both become text and lose nothing. 1.5e300
    // is large but has just two digits.
    QTest::newRow("digit limit") << "[12345678901234567,123456789012345,1.5e300,-1.234567890123456]"
                                 << QStringList{"value"}
                                 << QStringList{"t:12345678901234567", "n:123456789012345", "n:1.5e300",
                                                "t:-1.234567890123456"};
    // 1e400 overflows a double and 1e-400 falls below its range, so both are kept as text. Numbers
    // that fit keep their spelling, as -0 and 1E+2 show.
    QTest::newRow("beyond double range") << "[1e400,-1E+400,1e-400,-0,1E+2]" << QStringList{"value"}
                                         << QStringList{"t:1e400", "t:-1E+400", "t:1e-400", "n:-0", "n:1E+2"};
    // The last value of a repeated key counts, even when it is null: the 1 in a is cleared, and
    // the column keeps its first place.
    QTest::newRow("later null empties")
        << "{\"a\":1,\"b\":2,\"a\":null}" << QStringList{"a", "b"} << QStringList{"- n:2"};
    QTest::newRow("keys in another order")
        << "[{\"a\":1,\"b\":2},{\"c\":true,\"b\":3,\"a\":4}]" << QStringList{"a", "b", "c"}
        << QStringList{"n:1 n:2 -", "n:4 n:3 b:true"};
    QTest::newRow("empty object") << "{}" << QStringList{"value"} << QStringList{"t:{}"};
    QTest::newRow("string document") << "\"x\"" << QStringList{"value"} << QStringList{"t:x"};
    QTest::newRow("null document") << "null" << QStringList{"value"} << QStringList{"-"};
    // Items without keys of their own go to the column value as compact JSON, so [1, 2] loses its
    // space. The last item has the key a and fills that column instead.
    QTest::newRow("arrays and empty objects as items")
        << "[[1, 2],{},{\"a\":[]}]" << QStringList{"value", "a"}
        << QStringList{"t:[1,2] -", "t:{} -", "- t:[]"};
    QTest::newRow("null still registers its column")
        << "[{\"a\":null},{\"b\":1}]" << QStringList{"a", "b"} << QStringList{"- -", "- n:1"};
    QTest::newRow("escaped key and value")
        << "{\"a\\\"b\":\"\\u00e9\\n\"}" << QStringList{"a\"b"} << QStringList{"t:é\n"};
    QTest::newRow("empty nested object") << "{\"a\":{}}" << QStringList{"a"} << QStringList{"t:{}"};
    // The key a.b and the member b inside a lead to the same header, so 2 replaces 1. The second a
    // holds a plain number and gets a column of its own.
    QTest::newRow("later cell wins") << "{\"a.b\":1,\"a\":{\"b\":2},\"a\":3}" << QStringList{"a.b", "a"}
                                     << QStringList{"n:2 n:3"};
    QTest::newRow("sample") << "[{\"id\":1,\"name\":\"Mira\",\"address\":{\"city\":\"London\"}},"
                               "{\"id\":2,\"name\":\"Tomas\",\"address\":{\"city\":\"Portland\"}}]"
                            << QStringList{"id", "name", "address.city"}
                            << QStringList{"n:1 t:Mira t:London", "n:2 t:Tomas t:Portland"};
}

void TestXlsxWriter::table()
{
    QFETCH(QString, json);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, rows);
    const XlsxTable table = XlsxWriter::table(json);
    QCOMPARE(table.headers, headers);
    QCOMPARE(describe(table), rows);
}

void TestXlsxWriter::tableFailures_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty array") << "[]"
                                 << "The JSON array is empty, so there are no rows to export.";
    QTest::newRow("invalid json") << "[1,"
                                  << "Unexpected end of input at line 1, column 4";
    // A sheet has 1,048,576 rows and the header takes one of them, so this many items is one too
    // many.
    const QString overRows = QLatin1Char('[') +
                             QStringList(1048576, QStringLiteral("0")).join(QLatin1Char(',')) +
                             QLatin1Char(']');
    QTest::newRow("one row too many") << overRows << "Excel sheets are limited to 1,048,575 data rows.";
}

void TestXlsxWriter::tableFailures()
{
    QFETCH(QString, json);
    QFETCH(QString, message);
    try {
        XlsxWriter::table(json);
        QFAIL("table should have failed");
    } catch (const ToolException &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestXlsxWriter::tooManyColumns()
{
    QStringList members;
    // c0 to c16383 fill the limit exactly and must pass. The same list with one more key must
    // fail, so both sides of the limit are covered.
    for (int i = 0; i < 16384; ++i)
        members.append(QStringLiteral("\"c%1\":0").arg(i));
    const QString exact = QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
    QCOMPARE(XlsxWriter::table(exact).headers.size(), 16384);
    members.append(QStringLiteral("\"one more\":0"));
    const QString over = QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
    try {
        XlsxWriter::table(over);
        QFAIL("table should have failed");
    } catch (const ToolException &e) {
        QCOMPARE(e.message(), QStringLiteral("Excel sheets are limited to 16,384 columns."));
    }
}

void TestXlsxWriter::xmlEscape()
{
    // XML 1.0 allows a tab but not U+0001, not even as a character reference, so the latter is
    // replaced by U+FFFD. The apostrophe stays as it is.
    QCOMPARE(XlsxWriter::xmlEscape(QStringLiteral("<a & \"b\">'\t\u0001")),
             QStringLiteral("&lt;a &amp; &quot;b&quot;&gt;'\t\uFFFD"));
    QCOMPARE(XlsxWriter::xmlEscape(QStringLiteral("\U0001F600\uFFFE") + QChar(0xD800) + QLatin1Char('x')),
             QStringLiteral("\U0001F600\uFFFD\uFFFDx"));
}

void TestXlsxWriter::crc32_data()
{
    // zipLayout uses crc32 to check the archive that XlsxWriter wrote. These fixed values are
    // needed because a wrong function would agree with itself there.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<uint>("crc");
    QTest::newRow("empty") << QByteArray() << 0u;
    QTest::newRow("check value") << QByteArray("123456789") << 0xCBF43926u;
    QTest::newRow("fox") << QByteArray("The quick brown fox jumps over the lazy dog") << 0x414FA339u;
}

void TestXlsxWriter::crc32()
{
    QFETCH(QByteArray, data);
    QFETCH(uint, crc);
    QCOMPARE(XlsxWriter::crc32(data), crc);
}

void TestXlsxWriter::buildFailures_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("message");
    const QString tooLong(32768, u'x');
    // The header takes row 1, so the fourth item lands in row 5, and c is the third column: C5.
    QTest::newRow("data cell")
        << QStringLiteral("[{\"a\":1,\"b\":2,\"c\":3},{},{},{\"c\":\"%1\"}]").arg(tooLong)
        << "Cell C5 has more than Excel's limit of 32,767 characters.";
    QTest::newRow("header") << QStringLiteral("[{\"a\":1,\"%1\":2}]").arg(tooLong)
                            << "Cell B1 has more than Excel's limit of 32,767 characters.";
    // No single element is long here. The limit applies to the joined text: 16384 digits, 16383
    // commas and 2 brackets make 32769 characters.
    QTest::newRow("compact array")
        << QStringLiteral("{\"list\":[%1]}").arg(QStringList(16384, QStringLiteral("1")).join(u','))
        << "Cell A2 has more than Excel's limit of 32,767 characters.";
}

// Cells over Excel's length limit pass the preview and fail only when the
// workbook is built.
void TestXlsxWriter::buildFailures()
{
    QFETCH(QString, json);
    QFETCH(QString, message);
    QVERIFY(!XlsxWriter::table(json).rows.isEmpty());
    try {
        XlsxWriter::xlsx(json);
        QFAIL("xlsx should have failed");
    } catch (const ToolException &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestXlsxWriter::longestCellIsWritten()
{
    const QString longest(32767, u'x');
    const QByteArray workbook = XlsxWriter::xlsx(QStringLiteral("{\"c\":\"%1\"}").arg(longest));
    // The text can be found in the raw bytes because the entries are stored uncompressed and x
    // needs no XML escaping.
    QVERIFY(workbook.contains(longest.toLatin1()));
}

namespace {

// Zip fields are little-endian and may start at an odd offset, which qFromLittleEndian accepts.
// Neither this nor read32 checks the range, so at must leave room for the whole field.
quint16 read16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 read32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

// Walks the archive from its end record, as a reader does, and checks every
// field against the local headers and the data.
void TestXlsxWriter::zipLayout()
{
    // Non-ASCII text makes byte counts differ from character counts, so a size counted in
    // characters would fail the checks below.
    const QByteArray zip = XlsxWriter::xlsx(QStringLiteral("[{\"ä\":1},{\"ä\":\"größe\"}]"));
    // An end record without a comment is 22 bytes long. The comment length at end + 20 is checked
    // too, since a comment would move the record forward.
    const qsizetype end = zip.size() - 22;
    QVERIFY(end > 0);
    QCOMPARE(zip.mid(end, 4), QByteArray("PK\x05\x06"));
    QCOMPARE(read16(zip, end + 4), 0);  // this disk
    QCOMPARE(read16(zip, end + 6), 0);  // directory disk
    QCOMPARE(read16(zip, end + 8), 5);  // entries here
    QCOMPARE(read16(zip, end + 10), 5); // entries in all
    const quint32 directorySize = read32(zip, end + 12);
    const quint32 directoryOffset = read32(zip, end + 16);
    QCOMPARE(qsizetype(directoryOffset) + directorySize, end);
    QCOMPARE(read16(zip, end + 20), 0); // comment

    const QStringList names{"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                            "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml"};
    // Two positions move through the archive: at follows the directory and expectedLocal the local
    // entries. Each advances by the lengths just read, so a gap, an overlap or a different order
    // makes a comparison fail.
    qsizetype at = directoryOffset;
    qsizetype expectedLocal = 0;
    for (const QString &name : names) {
        QCOMPARE(zip.mid(at, 4), QByteArray("PK\x01\x02"));
        QCOMPARE(read16(zip, at + 4), 20);      // made by
        QCOMPARE(read16(zip, at + 6), 20);      // needed
        QCOMPARE(read16(zip, at + 8), 0x0800);  // UTF-8 names
        QCOMPARE(read16(zip, at + 10), 0);      // stored
        QCOMPARE(read16(zip, at + 12), 0);      // time
        QCOMPARE(read16(zip, at + 14), 0x0021); // 1980-01-01
        const quint32 crc = read32(zip, at + 16);
        const quint32 size = read32(zip, at + 20);
        // The data is stored as it is, so the compressed and the full size must be equal.
        QCOMPARE(read32(zip, at + 24), size);
        const quint16 nameLength = read16(zip, at + 28);
        QCOMPARE(read16(zip, at + 30), 0); // extra
        QCOMPARE(read16(zip, at + 32), 0); // comment
        const quint32 local = read32(zip, at + 42);
        QCOMPARE(qsizetype(local), expectedLocal);
        QCOMPARE(QString::fromUtf8(zip.mid(at + 46, nameLength)), name);

        // The local header repeats the common block, then name and data.
        QCOMPARE(zip.mid(local, 4), QByteArray("PK\x03\x04"));
        // These 26 bytes run from the version needed to the length of the extra field. A directory
        // record has the "made by" version in front of them, so they start at 6 there and at 4
        // here.
        QCOMPARE(zip.mid(local + 4, 26), zip.mid(at + 6, 26));
        const QByteArray data = zip.mid(local + 30 + nameLength, size);
        QCOMPARE(XlsxWriter::crc32(data), crc);
        QVERIFY(data.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"));
        expectedLocal = local + 30 + nameLength + size;
        at += 46 + nameLength;
    }
    // The last entry must end where the directory starts, and the directory where the end record
    // starts, so the five names account for the whole archive.
    QCOMPARE(expectedLocal, qsizetype(directoryOffset));
    QCOMPARE(at, end);
}

void TestXlsxWriter::workbookReadsBack_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("cells");
    // A cell is listed as position, type and value. The null under d has no line for C2.
    QTest::newRow("nested object") << "{\"a\":{\"b\":1,\"c\":[1,2]},\"d\":null}"
                                   << QStringList{"A1|inlineStr|a.b", "B1|inlineStr|a.c", "C1|inlineStr|d",
                                                  "A2|n|1", "B2|inlineStr|[1,2]"};
    // The second item names b before a, yet A3 must come before B3. The third has no a, so its row
    // holds B4 alone.
    QTest::newRow("cells in column order")
        << "[{\"a\":1,\"b\":2},{\"b\":3,\"a\":4},{\"b\":5}]"
        << QStringList{"A1|inlineStr|a", "B1|inlineStr|b", "A2|n|1", "B2|n|2", "A3|n|4", "B3|n|3", "B4|n|5"};
    QTest::newRow("scalars") << "[1,\"x\",true,false]"
                             << QStringList{"A1|inlineStr|value", "A2|n|1", "A3|inlineStr|x", "A4|b|1",
                                            "A5|b|0"};
    QTest::newRow("special text") << QStringLiteral("[\"<a & \\\"b\\\">\\t\\u0001 größe \U0001F600\"]")
                                  << QStringList{
                                         "A1|inlineStr|value",
                                         "A2|inlineStr|<a & \"b\">\\t\\ufffd gr\\xf6\\xdfe \\U0001f600"};
}

void TestXlsxWriter::workbookReadsBack()
{
    QFETCH(QString, json);
    QFETCH(QStringList, cells);
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(XlsxWriter::xlsx(json));
    // Closing flushes QFile's buffer. Without it the script could read a file that is still
    // incomplete.
    file.close();

    QProcess reader;
    // DEXARO_SOURCE_DIR must name the source tree, or Python cannot find the script and the exit
    // code check fails.
    reader.start(python, {QString::fromLocal8Bit(qgetenv("DEXARO_SOURCE_DIR")) +
                              QStringLiteral("/tests/core/xlsx/read_cells.py"),
                          path});
    QVERIFY(reader.waitForFinished(30000));
    QCOMPARE(reader.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList expectedHead{"testzip|ok",
                                   "entry|[Content_Types].xml|0|1980-1-1",
                                   "entry|_rels/.rels|0|1980-1-1",
                                   "entry|xl/workbook.xml|0|1980-1-1",
                                   "entry|xl/_rels/workbook.xml.rels|0|1980-1-1",
                                   "entry|xl/worksheets/sheet1.xml|0|1980-1-1",
                                   "sheet|Sheet1"};
    // mid returns what there is when the list is too short, so missing output shows up as a failed
    // comparison.
    QCOMPARE(lines.mid(0, expectedHead.size()), expectedHead);
    QStringList readCells;
    // Drops the five characters in front of each cell line, which leaves position, type and value.
    for (const QString &line : lines.mid(expectedHead.size()))
        readCells.append(line.mid(5));
    QCOMPARE(readCells, cells);
}

void TestXlsxWriter::unzipAcceptsWorkbook_data()
{
    QTest::addColumn<QString>("json");
    QStringList rows;
    // arg replaces both %1 with the same number. The angle brackets and the ü bring escaping and
    // multi-byte characters into each of the 3000 rows.
    for (int i = 0; i < 3000; ++i)
        rows.append(QStringLiteral("{\"id\":%1,\"name\":\"row %1 <ü>\",\"ok\":true}").arg(i));
    QTest::newRow("sample") << "[{\"id\":1,\"name\":\"Mira\",\"address\":{\"city\":\"London\"}}]";
    QTest::newRow("scalar document") << "42";
    QTest::newRow("thousands of rows") << QLatin1Char('[') + rows.join(QLatin1Char(',')) + QLatin1Char(']');
}

// A second, independent reader of the archive: Info-ZIP's own integrity test.
void TestXlsxWriter::unzipAcceptsWorkbook()
{
    QFETCH(QString, json);
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty())
        QSKIP("unzip is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(XlsxWriter::xlsx(json));
    file.close();
    QProcess process;
    process.start(unzip, {QStringLiteral("-t"), path});
    QVERIFY(process.waitForFinished(30000));
    const QString report = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(process.exitCode() == 0, qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("No errors detected")), qPrintable(report));
    // One OK is expected for each of the five entries that zipLayout names. An archive that lacks
    // one could still pass the two checks above.
    QCOMPARE(report.count(QStringLiteral("  OK")), 5);
}

QTEST_APPLESS_MAIN(TestXlsxWriter)
#include "tst_xlsxwriter.moc"
