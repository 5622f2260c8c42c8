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
    void decodesLikeQt_data();
    void decodesLikeQt();
    void largeTextAcrossPieces();
};

void TestUtf8Reader::decodesLikeQt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<QString>("text");
    const QByteArray mixed = QStringLiteral("aé東😀z").toUtf8();
    QTest::newRow("mixed, size known") << mixed << qint64(mixed.size()) << QStringLiteral("aé東😀z");
    QTest::newRow("mixed, size unknown") << mixed << qint64(0) << QStringLiteral("aé東😀z");
    QTest::newRow("more data than expected") << mixed << qint64(2) << QStringLiteral("aé東😀z");
    QTest::newRow("byte order mark dropped")
        << QByteArray("\xEF\xBB\xBFhi") << qint64(5) << QStringLiteral("hi");
    // As Qt decodes a whole text: the cut sequence is not silently dropped.
    QTest::newRow("cut short at the end")
        << QByteArray("ab\xF0\x9F\x98") << qint64(5) << QString::fromUtf8("ab\xF0\x9F\x98");
    QTest::newRow("malformed inside")
        << QByteArray("a\xFFz") << qint64(3) << QStringLiteral("a") + QChar(0xFFFD) + "z";
    QTest::newRow("empty") << QByteArray() << qint64(0) << QString();
}

void TestUtf8Reader::decodesLikeQt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, expected);
    QFETCH(QString, text);
    for (qint64 step : {1, 2, 3, 1 << 20}) {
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

QTEST_GUILESS_MAIN(TestUtf8Reader)
#include "tst_utf8reader.moc"
