/*
 * Checks digests, HMACs, file hashing and checksum text against published values and against each
 * other. The vector tables pin HashTools to known results, so the streaming test can simply
 * compare FileHasher with HashTools on the same bytes. A progress callback steers file hashing: it
 * receives the bytes done and the total, and returning false ends the run without a result.
 * ChecksumLine and PublishedChecksum turn text back into a digest and, where the text names one,
 * an algorithm. Bad key text and unreadable files throw ToolException, while checksum text that
 * cannot be parsed gives an empty result.
 */
#include "core/errors/ToolException.h"
#include "core/hash_tools/ChecksumLine.h"
#include "core/hash_tools/FileHasher.h"
#include "core/hash_tools/HashTools.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dexaro;

class TestHashTools : public QObject
{
    Q_OBJECT

private slots:
    void publishedVectors_data();
    void publishedVectors();
    void hmacVectors_data();
    void hmacVectors();
    void hashesUtf8WithoutNormalising();
    void hexKeys_data();
    void hexKeys();
    void fileIsStreamedInBlocks();
    void fileHashingStopsWhenAsked();
    void unreadableFileIsReported();
    void checksumLines_data();
    void checksumLines();
    void escapedNamesRoundTrip();
    void publishedChecksums_data();
    void publishedChecksums();
};

void TestHashTools::publishedVectors_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("expected"); // in the order of HashAlgorithm::all()
    // RFC 1321's suite, the FIPS 180-4 and FIPS 202 (NIST SHA-3) examples,
    // RFC 7693's BLAKE2b-512 of "abc".
    QTest::newRow("abc") << QByteArray("abc")
                         << QStringList{"900150983cd24fb0d6963f7d28e17f72",
                                        "a9993e364706816aba3e25717850c26c9cd0d89d",
                                        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
                                        "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed"
                                        "8086072ba1e7cc2358baeca134c825a7",
                                        "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                                        "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f",
                                        "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532",
                                        "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e"
                                        "10e116e9192af3c91a7ec57647e3934057340b4cf408d5a56592f8274eec53f0",
                                        "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d1"
                                        "7d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923"};
    // Hashing no bytes at all is valid input and still gives a full-length digest for each
    // algorithm.
    QTest::newRow("empty") << QByteArray()
                           << QStringList{"d41d8cd98f00b204e9800998ecf8427e",
                                          "da39a3ee5e6b4b0d3255bfef95601890afd80709",
                                          "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
                                          "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da"
                                          "274edebfe76f65fbd51ad2f14898b95b",
                                          "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
                                          "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e",
                                          "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a",
                                          "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a6"
                                          "15b2123af1f5f94c11e3e9402c3ac558f500199d95b6d3e301758586281dcd26",
                                          "786a02f742015903c6c6fd852552d272912f4740e15847618a86e217f71f5419"
                                          "d25e1031afee585313896444934eb04b903a685b1448b755d56f701afe9be2ce"};
    // 56 bytes are the shortest whole-byte message that spills into a second 64-byte block in MD5,
    // SHA-1 and SHA-256: 56 + 1 padding byte + 8 length bytes = 65. The 128-byte blocks of SHA-384
    // and SHA-512 still hold it in one.
    QTest::newRow("two blocks (448 bits)")
        << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
        << QStringList{"8215ef0796a20bcaaae116d3876c664a",
                       "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
                       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
                       "3391fdddfc8dc7393707a65b1b4709397cf8b1d162af05abfe8f450de5f36bc6"
                       "b0455a8520bc4e6f5fe95b1fe3c8452b",
                       "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c335"
                       "96fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70354ec631238ca3445",
                       "41c0dba2a9d6240849100376a8235e2c82e1b9998a999e21db32dd97496d3376",
                       "04a371e84ecfb5b8b77cb48610fca8182dd457ce6f326a0fd3d7ec2f1e91636d"
                       "ee691fbe0c985302ba1b0d8dc78c086346b533b49c030d99a27daf1139d6e75e",
                       "7285ff3e8bd768d69be62b3bf18765a325917fa9744ac2f582a20850bc2b1141"
                       "ed1b3e4528595acc90772bdf2d37dc8a47130b44f33a02e8730e5ad8e166e888"};
}

void TestHashTools::publishedVectors()
{
    QFETCH(QByteArray, message);
    QFETCH(QStringList, expected);
    const QList<NamedDigest> digests = HashTools::digestsOfBytes(message);
    // This order is what links expected[i] to an algorithm. A new algorithm needs an entry here
    // and a digest at the same position in every row above.
    const QStringList names{"MD5",     "SHA-1",    "SHA-256",  "SHA-384",
                            "SHA-512", "SHA3-256", "SHA3-512", "BLAKE2b-512"};
    // QCOMPARE leaves the function on a mismatch, so the loop below cannot index past the end of
    // digests.
    QCOMPARE(digests.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        QCOMPARE(digests[i].algorithm, names[i]);
        QCOMPARE(digests[i].hex, expected[i]);
    }
}

// Each row is one HMAC under one algorithm. The keys are shorter than the block, longer than the
// block, or empty, because HMAC treats a long key differently: it is hashed first, while a short
// one is filled up with zero bytes.
void TestHashTools::hmacVectors_data()
{
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("expected");
    const QByteArray hiThere("Hi There");
    const QByteArray jefeData("what do ya want for nothing?");
    const QByteArray bigKeyData("Test Using Larger Than Block-Size Key - Hash Key First");
    // RFC 2202
    QTest::newRow("MD5 1") << "MD5" << QByteArray(16, '\x0b') << hiThere
                           << "9294727a3638bb1c13f48ef8158bfc9d";
    QTest::newRow("MD5 2") << "MD5" << QByteArray("Jefe") << jefeData << "750c783e6ab0b503eaa86e310a5db738";
    // 80 bytes exceed MD5's 64-byte block, so the key is first reduced to its 16-byte digest.
    QTest::newRow("MD5 6") << "MD5" << QByteArray(80, '\xaa') << bigKeyData
                           << "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd";
    QTest::newRow("SHA-1 1") << "SHA-1" << QByteArray(20, '\x0b') << hiThere
                             << "b617318655057264e28bc0b6fb378c8ef146be00";
    QTest::newRow("SHA-1 2") << "SHA-1" << QByteArray("Jefe") << jefeData
                             << "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79";
    // The same long key under SHA-1 is reduced to 20 bytes before padding.
    QTest::newRow("SHA-1 6") << "SHA-1" << QByteArray(80, '\xaa') << bigKeyData
                             << "aa4ae5e15272d00e95705637ce8a3b55ed402112";
    // RFC 4231
    QTest::newRow("SHA-256 1") << "SHA-256" << QByteArray(20, '\x0b') << hiThere
                               << "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7";
    QTest::newRow("SHA-256 2") << "SHA-256" << QByteArray("Jefe") << jefeData
                               << "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843";
    // 131 bytes exceed both the 64-byte block of SHA-256 and the 128-byte block of SHA-512, so one
    // key length covers the hashed-key path in both.
    QTest::newRow("SHA-256 6") << "SHA-256" << QByteArray(131, '\xaa') << bigKeyData
                               << "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54";
    QTest::newRow("SHA-384 1") << "SHA-384" << QByteArray(20, '\x0b') << hiThere
                               << "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59c"
                                  "faea9ea9076ede7f4af152e8b2fa9cb6";
    QTest::newRow("SHA-512 1") << "SHA-512" << QByteArray(20, '\x0b') << hiThere
                               << "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cde"
                                  "daa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f1702e696c203a126854";
    QTest::newRow("SHA-512 2") << "SHA-512" << QByteArray("Jefe") << jefeData
                               << "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea250554"
                                  "9758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737";
    QTest::newRow("SHA-512 6") << "SHA-512" << QByteArray(131, '\xaa') << bigKeyData
                               << "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f352"
                                  "6b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0aec8b915a985d786598";
    // An empty key is a key: HMAC-SHA-256 of nothing under it.
    QTest::newRow("empty key") << "SHA-256" << QByteArray("") << QByteArray()
                               << "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad";
    // The block sizes of SHA-3 (136, 72 bytes) and BLAKE2b (128) shape the
    // HMAC; cross-checked with Python's own SHA-3 and BLAKE2 code.
    const QByteArray fox("The quick brown fox jumps over the lazy dog");
    // The 3-byte key is zero-filled to the block size, so a wrong block size would change the
    // result even for this short key.
    QTest::newRow("SHA3-256") << "SHA3-256" << QByteArray("key") << fox
                              << "8c6e0683409427f8931711b10ca92a506eb1fafa48fadd66d76126f47ac2c333";
    QTest::newRow("SHA3-512") << "SHA3-512" << QByteArray("key") << fox
                              << "237a35049c40b3ef5ddd960b3dc893d8284953b9a4756611b1b61bffcf53edd9"
                                 "79f93547db714b06ef0a692062c609b70208ab8d4a280ceee40ed8100f293063";
    QTest::newRow("BLAKE2b-512") << "BLAKE2b-512" << QByteArray("key") << fox
                                 << "92294f92c0dfb9b00ec9ae8bd94d7e7d8a036b885a499f149dfe2fd2199394aa"
                                    "af6b8894a1730cccb2cd050f9bcf5062a38b51b0dab33207f8ef35ae2c9df51b";
}

void TestHashTools::hmacVectors()
{
    QFETCH(QString, algorithm);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, message);
    QFETCH(QString, expected);
    // The name must resolve before it is dereferenced below. The tables use the display names,
    // such as SHA-256.
    const auto found = HashAlgorithm::find(algorithm);
    QVERIFY(found);
    // digest() returns raw bytes. toHex() writes lower-case digits, so the expected values in the
    // table must be lower case too.
    QCOMPARE(QString::fromLatin1(HashTools::digest(*found, message, key).toHex()), expected);
    // The list of every HMAC holds the same value under the algorithm's name.
    const QList<NamedDigest> all = HashTools::digestsOfBytes(message, key);
    QVERIFY(all.contains(NamedDigest{found->name, expected}));
}

void TestHashTools::hashesUtf8WithoutNormalising()
{
    // «é» is the two bytes C3 A9; a CR LF stays two bytes; nothing is trimmed.
    QCOMPARE(HashTools::digests(u"é"_qs), HashTools::digestsOfBytes(QByteArray("\xc3\xa9")));
    QCOMPARE(HashTools::digests(u"a\r\nb "_qs), HashTools::digestsOfBytes(QByteArray("a\r\nb ")));
    // If line ends were unified before hashing, these two texts would give equal digests.
    QVERIFY(HashTools::digests(u"a\r\nb"_qs) != HashTools::digests(u"a\nb"_qs));
    // The comparisons above set two HashTools calls against each other. This fixed value ties the
    // result to the real digest; index 2 is SHA-256 in the list order.
    QCOMPARE(HashTools::digests(u"é"_qs)[2].hex,
             u"4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c"_qs);
}

// The valid column decides which half of hexKeys() runs. In the invalid rows the key column is a
// mere placeholder and is not compared.
void TestHashTools::hexKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("valid");
    QTest::newRow("lower") << "0b0b" << QByteArray("\x0b\x0b") << true;
    // Surrounding white space, a 0x prefix, a space between bytes and upper-case digits are all
    // accepted in one text, which gives the two bytes AA BB.
    QTest::newRow("upper, spaced, 0x") << " 0xAA bb\n" << QByteArray("\xaa\xbb") << true;
    // Empty text is a valid key of no bytes, not an error, in line with the empty-key HMAC row.
    QTest::newRow("empty") << "" << QByteArray("") << true;
    // Three digits leave half a byte over, so the text is refused rather than padded.
    QTest::newRow("odd") << "abc" << QByteArray() << false;
    QTest::newRow("not hex") << "zz" << QByteArray() << false;
}

void TestHashTools::hexKeys()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, key);
    QFETCH(bool, valid);
    if (!valid) {
        // Invalid text has to throw, so that a mistyped key cannot quietly produce an HMAC under
        // some other key.
        QVERIFY_THROWS_EXCEPTION(ToolException, HashTools::keyFromHex(text));
        return;
    }
    QCOMPARE(HashTools::keyFromHex(text), key);
}

void TestHashTools::fileIsStreamedInBlocks()
{
    // Several blocks and a partial last one, with a HMAC key: the streamed
    // result equals hashing the whole bytes at once.
    QTemporaryDir dir;
    const QString path = dir.filePath("data.bin");
    QByteArray bytes;
    // The values repeat every 251 bytes, since 251 is prime and 7 is not a multiple of it. Unless
    // the block size is a multiple of 251, blocks start at different points of the pattern, and a
    // swapped or repeated block changes the digests.
    for (int i = 0; i < 2 * FileHasher::blockSize + 12345; ++i)
        bytes.append(char(i * 7 % 251));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the buffered bytes to disk; hashFile() opens the path on its own and would
    // otherwise miss the tail.
    file.close();

    QList<qint64> seen;
    // The callback records each progress step. It also checks the total: a wrong one returns
    // false, which stops the hashing and makes the check on digests below fail.
    const auto digests =
        FileHasher::hashFile(path, HashAlgorithm::all(), QByteArray("k"), {[&](qint64 done, qint64 total) {
                                 seen.append(done);
                                 return total == bytes.size();
                             }});
    QVERIFY(digests);
    QCOMPARE(*digests, HashTools::digestsOfBytes(bytes, QByteArray("k")));
    // One report follows each block, the partial one included, and the last equals the file size:
    // 1 block, 2 blocks, then 2 blocks + 12345 bytes.
    QCOMPARE(seen, (QList<qint64>{FileHasher::blockSize, 2 * FileHasher::blockSize, bytes.size()}));
}

void TestHashTools::fileHashingStopsWhenAsked()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("big.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Growing the empty file gives it five blocks of length without writing them one by one; the
    // content does not matter here.
    QVERIFY(file.resize(5 * FileHasher::blockSize));
    file.close();
    int blocks = 0;
    // The callback answers true after the first block (1 < 2) and false after the second (2 < 2).
    const auto digests = FileHasher::hashFile(file.fileName(), HashAlgorithm::classic(), {},
                                              {[&](qint64, qint64) { return ++blocks < 2; }});
    // A stopped run gives no digests at all, not those of the part already read.
    QVERIFY(!digests);
    // A count of exactly 2 shows that the callback is not called again once it has refused,
    // although three blocks remain.
    QCOMPARE(blocks, 2);
}

void TestHashTools::unreadableFileIsReported()
{
    QTemporaryDir dir;
    try {
        // This call must throw. If it returns, QFAIL marks the test as failed.
        FileHasher::hashFile(dir.filePath("missing"), HashAlgorithm::classic());
        QFAIL("a missing file was hashed");
    } catch (const ToolException &error) {
        // Only the start is compared, up to the colon and space after the path, so the reason that
        // follows may differ between systems.
        QVERIFY2(error.message().startsWith("Could not read " + dir.filePath("missing") + ": "),
                 qPrintable(error.message()));
    }
    // A directory exists but cannot be read as a file. It must be reported too, and not pass for
    // an empty file.
    QVERIFY_THROWS_EXCEPTION(ToolException, FileHasher::hashFile(dir.path(), HashAlgorithm::classic()));
}

// Rows cover the two line forms: digest, space, mode character and name, or the BSD form of tag,
// name in parentheses, equals sign and digest. Rejected rows leave the remaining columns empty, as
// checksumLines() returns before it reads them.
void TestHashTools::checksumLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QString>("tag"); // the algorithm a BSD line names
    const QByteArray md5("d41d8cd98f00b204e9800998ecf8427e");
    // Upper case on purpose: the rows built from it expect lower-case hex back from the parser.
    const QByteArray sha256("E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
    // After the digest come a space and a mode character: a second space for text, an asterisk for
    // binary. The name starts right after it and may hold spaces itself.
    QTest::newRow("text") << md5 + "  a b.txt" << true << QString(md5) << QByteArray("a b.txt") << false
                          << QString();
    QTest::newRow("binary") << md5 + " *x" << true << QString(md5) << QByteArray("x") << true << QString();
    // The carriage return left over from a CR LF file must not become part of the name.
    QTest::newRow("upper hex, CR LF")
        << sha256 + "  f\r" << true << QString(sha256).toLower() << QByteArray("f") << false << QString();
    // Of the three spaces the first two are the separator; the third belongs to the name.
    QTest::newRow("name with two spaces")
        << md5 + "   lead" << true << QString(md5) << QByteArray(" lead") << false << QString();
    // The name has parentheses of its own, so it cannot end at the first closing one; it ends
    // where the equals sign follows. Tagged lines count as binary.
    QTest::newRow("tag") << "SHA256 (x (1).txt) = " + sha256 << true << QString(sha256).toLower()
                         << QByteArray("x (1).txt") << true << QString("SHA-256");
    // The tag without a size means BLAKE2b-512: 128 hex digits are 64 bytes, or 512 bits.
    QTest::newRow("tag blake2b") << "BLAKE2b (f) = " + QByteArray(128, 'a') << true << QString(128, 'a')
                                 << QByteArray("f") << true << QString("BLAKE2b-512");
    // A leading backslash says that the name is escaped: backslash and n become a line feed, and
    // two backslashes become one.
    QTest::newRow("escaped name") << "\\" + md5 + "  a\\nb\\\\c" << true << QString(md5)
                                  << QByteArray("a\nb\\c") << false << QString();
    // With one space the mode character is missing, so x cannot be taken as the name.
    QTest::newRow("one space") << md5 + " x" << false << QString() << QByteArray() << false << QString();
    QTest::newRow("short digest") << QByteArray("abcd  x") << false << QString() << QByteArray() << false
                                  << QString();
    // The length of 32 is right, but g is no hex digit.
    QTest::newRow("odd digit") << md5.left(31) + "g  x" << false << QString() << QByteArray() << false
                               << QString();
    QTest::newRow("no name") << md5 + "  " << false << QString() << QByteArray() << false << QString();
    // The tag calls for the 64 digits of SHA-256, and an MD5 digest has only 32.
    QTest::newRow("tag length wrong")
        << "SHA256 (f) = " + md5 << false << QString() << QByteArray() << false << QString();
    QTest::newRow("unknown tag") << QByteArray("CRC32 (f) = 12345678") << false << QString() << QByteArray()
                                 << false << QString();
    // Backslash and t is not an accepted escape. The whole line is refused instead of keeping the
    // two characters as they are.
    QTest::newRow("bad escape") << "\\" + md5 + "  a\\tb" << false << QString() << QByteArray() << false
                                << QString();
}

void TestHashTools::checksumLines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    const auto parsed = ChecksumLine::parse(line);
    // Rejected lines give an empty result, so the return below keeps the later checks from
    // dereferencing it.
    QCOMPARE(bool(parsed), valid);
    if (!valid)
        return;
    QFETCH(QString, hex);
    QFETCH(QByteArray, name);
    QFETCH(bool, binary);
    QFETCH(QString, tag);
    QCOMPARE(parsed->hex, hex);
    QCOMPARE(parsed->name, name);
    QCOMPARE(parsed->binary, binary);
    // A plain line names no algorithm, so the field is unset there and compares as an empty tag.
    QCOMPARE(parsed->algorithm ? parsed->algorithm->name : QString(), tag);
}

void TestHashTools::escapedNamesRoundTrip()
{
    // Holds the three characters that could break a line or an escape: backslash, line feed and
    // carriage return.
    const QByteArray name("odd\\name\nwith\rbreaks");
    // 64 digits fit SHA-256, which the tagged line needs in order to parse.
    const QString hex(64, u'0');
    const QByteArray line = ChecksumLine::format(hex, name, true);
    QVERIFY(line.startsWith('\\'));
    // A raw line feed would split the entry in two when a list is read line by line.
    QVERIFY(!line.contains('\n'));
    QCOMPARE(ChecksumLine::parse(line)->name, name);
    // The lookup by "sha256" finds the entry whose display name is SHA-256, so it accepts this
    // spelling as well.
    const auto tagged =
        ChecksumLine::parse(ChecksumLine::formatTagged(*HashAlgorithm::find("sha256"), hex, name));
    QVERIFY(tagged);
    QCOMPARE(tagged->name, name);
    QCOMPARE(tagged->algorithm->name, u"SHA-256"_qs);
}

// Text as a user might paste it from a download page. The algorithm column is filled only for the
// tag line: 40 digits would suit SHA-1, yet no algorithm is inferred from the length.
void TestHashTools::publishedChecksums_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("algorithm");
    const QString sha1 = "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12";
    QTest::newRow("bare") << sha1 << sha1 << QString();
    QTest::newRow("upper, spaced") << "  " + sha1.toUpper() + "\n" << sha1 << QString();
    QTest::newRow("sum line") << sha1.toUpper() + " *fox.txt" << sha1 << QString();
    QTest::newRow("tag line") << "SHA1 (fox.txt) = " + sha1 << sha1 << QString("SHA-1");
    // Only the first line counts; the zeros of the second must not show up in the result.
    QTest::newRow("first line of a list") << sha1 + "  a\n" + QString(40, u'0') + "  b" << sha1 << QString();
    // An empty hex column stands for no result at all.
    QTest::newRow("not hex") << QString("checksum") << QString() << QString();
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestHashTools::publishedChecksums()
{
    QFETCH(QString, text);
    QFETCH(QString, hex);
    QFETCH(QString, algorithm);
    const auto parsed = PublishedChecksum::parse(text);
    // Mapping a missing result to an empty string lets one comparison serve both accepted and
    // rejected rows.
    QCOMPARE(parsed ? parsed->hex : QString(), hex);
    QCOMPARE(parsed && parsed->algorithm ? parsed->algorithm->name : QString(), algorithm);
}

QTEST_APPLESS_MAIN(TestHashTools)
#include "tst_hashtools.moc"
