#include "core/json/JsonArena.h"
#include "core/json/JsonTools.h"

#include <QTest>

#include <cstdint>
#include <cstring>

using namespace dexaro;

class TestJsonArena : public QObject
{
    Q_OBJECT

private slots:
    void allocationsStayAlignedAndApart_data();
    void allocationsStayAlignedAndApart();
    void documentsOutgrowingTheirReservation_data();
    void documentsOutgrowingTheirReservation();
};

void TestJsonArena::allocationsStayAlignedAndApart_data()
{
    QTest::addColumn<qsizetype>("sourceUnits"); // sizes the first block
    QTest::addColumn<QList<int>>("sizes");      // requests, repeated until `total` bytes
    QTest::addColumn<qsizetype>("total");

    QTest::newRow("small blocks, odd sizes")
        << qsizetype(0) << QList<int>{1, 24, 7, 8, 3, 16} << qsizetype(200000);
    QTest::newRow("requests bigger than a quarter block")
        << qsizetype(0) << QList<int>{24, 5000, 8, 70000} << qsizetype(600000);
    QTest::newRow("blocks offered huge pages")
        << qsizetype(3 * 1024 * 1024) << QList<int>{24, 8, 2, 3 * 1024 * 1024} << qsizetype(40 * 1024 * 1024);
}

// Every request gets its own aligned bytes: filling each with its own mark
// and reading all marks back afterwards finds any overlap between them.
void TestJsonArena::allocationsStayAlignedAndApart()
{
    QFETCH(qsizetype, sourceUnits);
    QFETCH(QList<int>, sizes);
    QFETCH(qsizetype, total);

    JsonArena arena(QString(sourceUnits, QLatin1Char(' ')));
    struct Piece
    {
        unsigned char *data;
        int size;
        unsigned char mark;
    };
    std::vector<Piece> pieces;
    qsizetype allocated = 0;
    for (int i = 0; allocated < total; ++i) {
        const int size = sizes[i % sizes.size()];
        const std::size_t alignment = size % 8 == 0 ? 8 : size % 2 == 0 ? 2 : 1;
        auto *data = static_cast<unsigned char *>(arena.allocate(std::size_t(size), alignment));
        QVERIFY(data);
        QCOMPARE(reinterpret_cast<std::uintptr_t>(data) % alignment, std::uintptr_t(0));
        const auto mark = static_cast<unsigned char>(i * 37 + 1);
        std::memset(data, mark, std::size_t(size));
        pieces.push_back({data, size, mark});
        allocated += size;
    }
    for (const Piece &piece : pieces) {
        for (int at = 0; at < piece.size; at += std::max(1, piece.size / 16))
            QCOMPARE(piece.data[at], piece.mark);
        QCOMPARE(piece.data[piece.size - 1], piece.mark);
    }
}

void TestJsonArena::documentsOutgrowingTheirReservation_data()
{
    QTest::addColumn<QString>("text");

    // Nodes take many times the bytes of this text, so the arena grows.
    QTest::newRow("many tiny numbers")
        << QLatin1Char('[') + QStringLiteral("7,").repeated(300000) + QStringLiteral("8]");
    QTest::newRow("many empty containers")
        << QLatin1Char('[') + QStringLiteral("{},[],").repeated(100000) + QStringLiteral("{}]");
    // One decoded string larger than the first block gets a block of its own.
    QTest::newRow("long escaped string")
        << QLatin1Char('"') + QStringLiteral("ab\\n\\u00e9").repeated(50000) + QLatin1Char('"');
}

// The writer's output equals the input with whitespace removed, so every node
// must have survived the growth intact.
void TestJsonArena::documentsOutgrowingTheirReservation()
{
    QFETCH(QString, text);
    const JsonValuePtr document = JsonTools::parse(text);
    QString expected = text;
    expected.replace(QStringLiteral("\\u00e9"), QStringLiteral("\u00e9"));
    QCOMPARE(JsonTools::serialize(*document), expected);
}

QTEST_APPLESS_MAIN(TestJsonArena)
#include "tst_jsonarena.moc"
