#include "core/io/Utf8Reader.h"

#include <QBuffer>
#include <QTest>

using namespace dexaro;

// Hands out its data in small reads, so sequences are cut between reads.
class TrickleDevice : public QBuffer
{
public:
    explicit TrickleDevice(const QByteArray &data, qint64 step)
        : m_step(step)
    {
        setData(data);
        open(QIODevice::ReadOnly);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        return QBuffer::readData(data, std::min(maxSize, m_step));
    }

private:
    qint64 m_step;
};

class TestUtf8Reader : public QObject
{
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
    void largeTextAcrossPieces();
    void badByteAtPieceBoundary_data();
    void badByteAtPieceBoundary();
};

void TestUtf8Reader::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<QString>("text");
    const QByteArray mixed = QStringLiteral("aé東😀z").toUtf8();
    QTest::newRow("mixed, size known") << mixed << qint64(mixed.size()) << QStringLiteral("aé東😀z");
    QTest::newRow("mixed, size unknown") << mixed << qint64(0) << QStringLiteral("aé東😀z");
    QTest::newRow("more data than expected") << mixed << qint64(2) << QStringLiteral("aé東😀z");
    // The tool decides what a byte order mark means (JSON skips it, the
    // character inspector shows it).
    QTest::newRow("byte order mark kept")
        << QByteArray("\xEF\xBB\xBFhi") << qint64(5) << QStringLiteral("\uFEFFhi");
    // The cut sequence is not silently dropped.
    QTest::newRow("cut short at the end")
        << QByteArray("ab\xF0\x9F\x98") << qint64(5) << QStringLiteral("ab\uFFFD");
    QTest::newRow("bad lead before a character")
        << QByteArray("a\xC7\xC3\xA9") << qint64(5) << QStringLiteral("a\uFFFD\u00E9");
    QTest::newRow("malformed inside")
        << QByteArray("a\xFFz") << qint64(3) << QStringLiteral("a") + QChar(0xFFFD) + "z";
    QTest::newRow("empty") << QByteArray() << qint64(0) << QString();
}

void TestUtf8Reader::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, expected);
    QFETCH(QString, text);
    for (qint64 step : {1, 2, 3, 5, 1 << 20}) {
        TrickleDevice device(bytes, step);
        QCOMPARE(readUtf8(device, expected), text);
    }
}

void TestUtf8Reader::largeTextAcrossPieces()
{
    // Several reader pieces, with four-byte sequences straddling every boundary.
    QString text;
    for (int i = 0; i < 700000; ++i)
        text += i % 3 == 0 ? QStringLiteral("😀") : QStringLiteral("x");
    const QByteArray bytes = text.toUtf8();
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QCOMPARE(readUtf8(device, bytes.size()), text);
    device.seek(0);
    QCOMPARE(readUtf8(device, 100), text);
}

// A stray byte just before a 1 MiB read boundary used to take the valid
// character after the boundary with it.
void TestUtf8Reader::badByteAtPieceBoundary_data()
{
    QTest::addColumn<QByteArray>("tail"); // what follows the filler
    QTest::addColumn<QString>("text");
    QTest::newRow("lead, then a character") << QByteArray("\xC7\xC3\xA9") << QStringLiteral("\uFFFD\u00E9");
    QTest::newRow("two leads, then its end")
        << QByteArray("\xC7\xC3\xA9z") << QStringLiteral("\uFFFD\u00E9z");
    QTest::newRow("cut three bytes, then four")
        << QByteArray("\xE2\x82\xF0\x9F\x98\x80") << QStringLiteral("\uFFFD\U0001F600");
    QTest::newRow("surrogate bytes") << QByteArray("\xED\xA0\x80\xC3\xA9")
                                     << QStringLiteral("\uFFFD\uFFFD\uFFFD\u00E9");
}

void TestUtf8Reader::badByteAtPieceBoundary()
{
    QFETCH(QByteArray, tail);
    QFETCH(QString, text);
    for (qsizetype before = 1; before <= tail.size(); ++before) {
        const qsizetype filler = (1 << 20) - before; // the boundary falls inside the tail
        QBuffer device;
        device.setData(QByteArray(filler, 'a') + tail);
        device.open(QIODevice::ReadOnly);
        const QString decoded = readUtf8(device, device.size());
        QCOMPARE(decoded.size(), filler + text.size());
        QCOMPARE(decoded.sliced(filler), text);
    }
}

QTEST_GUILESS_MAIN(TestUtf8Reader)
#include "tst_utf8reader.moc"
