#include "core/hash_tools/HashTools.h"

#include <QtTest>

using namespace dexaro;

class TestHashTools : public QObject
{
    Q_OBJECT

private slots:
    void publishedVectors_data();
    void publishedVectors();
    void hashesUtf8WithoutNormalising();
};

void TestHashTools::publishedVectors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // FIPS 180-4 examples and RFC 1321's test suite.
    QTest::newRow("abc") << "abc"
                         << QStringList{"900150983cd24fb0d6963f7d28e17f72",
                                        "a9993e364706816aba3e25717850c26c9cd0d89d",
                                        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
                                        "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                                        "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"};
    QTest::newRow("empty") << ""
                           << QStringList{"d41d8cd98f00b204e9800998ecf8427e",
                                          "da39a3ee5e6b4b0d3255bfef95601890afd80709",
                                          "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
                                          "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
                                          "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"};
    QTest::newRow("quick brown fox")
        << "The quick brown fox jumps over the lazy dog"
        << QStringList{"9e107d9d372bb6826bd81d3542a419d6", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12",
                       "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592",
                       "07e547d9586f6a73f73fbac0435ed76951218fb7d0c8d788a309d785436bbb64"
                       "2e93a252a954f23912547d1e8a3b5ed6e1bfd7097821233fa0538f3db854fee6"};
}

void TestHashTools::publishedVectors()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const QList<NamedDigest> digests = HashTools::digests(text);
    QCOMPARE(digests.size(), 4);
    const QStringList names{"MD5", "SHA-1", "SHA-256", "SHA-512"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(digests[i].algorithm, names[i]);
        QCOMPARE(digests[i].hex, expected[i]);
    }
}

void TestHashTools::hashesUtf8WithoutNormalising()
{
    // «é» is the two bytes C3 A9; a CR LF stays two bytes; nothing is trimmed.
    QCOMPARE(HashTools::digests(u"é"_qs), HashTools::digestsOfBytes(QByteArray("\xc3\xa9")));
    QCOMPARE(HashTools::digests(u"a\r\nb "_qs), HashTools::digestsOfBytes(QByteArray("a\r\nb ")));
    QVERIFY(HashTools::digests(u"a\r\nb"_qs) != HashTools::digests(u"a\nb"_qs));
    QCOMPARE(HashTools::digests(u"é"_qs)[2].hex,
             QString::fromLatin1(QCryptographicHash::hash("\xc3\xa9", QCryptographicHash::Sha256).toHex()));
}

QTEST_APPLESS_MAIN(TestHashTools)
#include "tst_hashtools.moc"
