/*
 * Checks that a streaming UTF-8 decoder yields the same UTF-16 text wherever its input is cut.
 * Table rows pair a byte string with its expected text. decodeInPieces feeds the bytes through one
 * decoder, passing the output pointer from call to call, and closes with finish, so a sequence
 * split by a cut relies on state the decoder carries over. The long test takes the uncut result as
 * its reference instead of a table.
 */
#include "core/io/Utf8Decoder.h"

#include <QTest>

using namespace dexaro;

namespace {

// How many of these a row expects fixes how many bytes a single error may swallow.
constexpr char16_t bad = 0xFFFD;

// The cuts are ascending offsets into bytes; a repeated offset, 0 or the full size gives an empty
// piece.
QString decodeInPieces(const QByteArray &bytes, const QList<qsizetype> &cuts)
{
    // decode gets a bare pointer with no end to check against, so room for all pieces must exist
    // up front.
    QString text(Utf8Decoder::maxUnits(bytes.size()) + cuts.size() * 3, Qt::Uninitialized);
    Utf8Decoder decoder;
    QChar *out = text.data();
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        out = decoder.decode(QByteArrayView(bytes).sliced(from, cut - from), out);
        from = cut;
    }
    out = decoder.decode(QByteArrayView(bytes).sliced(from), out);
    // Must follow the last piece: until then, EF BB could still be completed, and only here is it
    // known to be cut short.
    out = decoder.finish(out);
    text.truncate(out - text.constData());
    return text;
}

QString units(std::initializer_list<char16_t> list)
{
    QString text;
    for (char16_t unit : list)
        text += QChar(unit);
    return text;
}

} // namespace

class TestUtf8Decoder : public QObject
{
    Q_OBJECT

private slots:
    void sameTextHoweverSplit_data();
    void sameTextHoweverSplit();
    void longInputInSmallPieces();
};

void TestUtf8Decoder::sameTextHoweverSplit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("one to four bytes")
        << QByteArray("a\xC3\xA9\xE6\x9D\xB1\xF0\x9F\x98\x80z") << QStringLiteral("aé東😀z");
    QTest::newRow("long ascii runs around a bad byte")
        << QByteArray("abcdefghijk\xFFlmnopqrstuvwxyz") << "abcdefghijk" + units({bad}) + "lmnopqrstuvwxyz";
    QTest::newRow("byte order mark kept") << QByteArray("\xEF\xBB\xBFhi") << units({0xFEFF}) + "hi";
    QTest::newRow("byte order mark alone") << QByteArray("\xEF\xBB\xBF") << units({0xFEFF});
    QTest::newRow("byte order mark cut short") << QByteArray("\xEF\xBB") << units({bad});
    QTest::newRow("four bytes cut at the end") << QByteArray("ab\xF0\x9F\x98") << "ab" + units({bad});
    QTest::newRow("four bytes cut before text") << QByteArray("\xF0\x9F\x98xy") << units({bad}) + "xy";
    QTest::newRow("three bytes cut before a space") << QByteArray("\xE2\x82 ") << units({bad}) + " ";
    // C3 cannot continue C7, so C7 alone is bad and C3 must be read again as the start of U+00E9.
    QTest::newRow("lead before a valid character")
        << QByteArray("aa\xC7\xC3\xA9") << "aa" + units({bad, 0xE9});
    QTest::newRow("two leads") << QByteArray("\xC7\xC3") << units({bad, bad});
    QTest::newRow("stray continuation") << QByteArray("a\x80z") << "a" + units({bad}) + "z";
    QTest::newRow("stray continuations") << QByteArray("\x80\xBF\x80") << units({bad, bad, bad});
    QTest::newRow("continuation after a whole character") << QByteArray("\xC3\xA9\xA9") << units({0xE9, bad});
    QTest::newRow("overlong two bytes") << QByteArray("\xC0\xAF\xC1\xBF") << units({bad, bad, bad, bad});
    // After E0 only A0 to BF may follow, so E0 fails by itself and 80 and AF are then strays:
    // three errors.
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << units({bad, bad, bad});
    QTest::newRow("overlong four bytes") << QByteArray("\xF0\x80\x80\xAF") << units({bad, bad, bad, bad});
    QTest::newRow("encoded high surrogate") << QByteArray("\xED\xA0\x80") << units({bad, bad, bad});
    QTest::newRow("encoded surrogate pair")
        << QByteArray("\xED\xA0\xBD\xED\xB2\xA9") << units({bad, bad, bad, bad, bad, bad});
    QTest::newRow("last before surrogates") << QByteArray("\xED\x9F\xBF") << units({0xD7FF});
    QTest::newRow("highest code point") << QByteArray("\xF4\x8F\xBF\xBF") << units({0xDBFF, 0xDFFF});
    QTest::newRow("beyond the highest") << QByteArray("\xF4\x90\x80\x80") << units({bad, bad, bad, bad});
    QTest::newRow("lead bytes that never start")
        << QByteArray("\xF5\x80\xFE\xFF") << units({bad, bad, bad, bad});
    // The literal is split because the hex escape would otherwise take the A as a further digit.
    QTest::newRow("valid prefix then text") << QByteArray("\xE0\xA0"
                                                          "A")
                                            << units({bad}) + "A";
    QTest::newRow("cut four bytes then four bytes")
        << QByteArray("\xF0\x90\x80\xF0\x9F\x98\x80") << units({bad}) + QStringLiteral("😀");
    // EF BF BD is the valid encoding of U+FFFD, so bad is here a decoded character and not an
    // error.
    QTest::newRow("noncharacters are characters")
        << QByteArray("\xEF\xBF\xBE\xEF\xBF\xBD") << units({0xFFFE, bad});
    // The explicit length keeps the bytes after the zero.
    QTest::newRow("nul") << QByteArray("a\0b", 3) << QString(QStringLiteral("a") + QChar(0) + "b");
}

// Every cut, and every pair of cuts, gives the text of the whole input.
void TestUtf8Decoder::sameTextHoweverSplit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeInPieces(bytes, {}), text);
    for (qsizetype first = 0; first <= bytes.size(); ++first) {
        QCOMPARE(decodeInPieces(bytes, {first}), text);
        // Starting at first includes an empty middle piece, which must leave a pending sequence
        // untouched.
        for (qsizetype second = first; second <= bytes.size(); ++second)
            QCOMPARE(decodeInPieces(bytes, {first, second}), text);
    }
    QList<qsizetype> everyByte;
    for (qsizetype i = 1; i < bytes.size(); ++i)
        everyByte.append(i);
    QCOMPARE(decodeInPieces(bytes, everyByte), text);
}

// A long mix of good and bad bytes decoded in pieces of every small size.
void TestUtf8Decoder::longInputInSmallPieces()
{
    // One unit is 27 bytes, so steps sharing no factor with 27, such as 2 or 5, cut it at every
    // offset over the repeats.
    const QByteArray unit("x\xC3\xA9\xC7\xE6\x9D\xB1\xED\xA0\x80\xF0\x9F\x98\x80\x80\xF0\x9F\x98"
                          "abcdefghi");
    const QByteArray bytes = unit.repeated(500);
    const QString whole = decodeInPieces(bytes, {});
    // These counts tie the reference to known content; the loop below compares the decoder only
    // with itself.
    QCOMPARE(whole.count(QStringLiteral("😀")), 500);
    QCOMPARE(whole.count(QChar(0xE9)), 500);
    for (qsizetype step = 1; step <= 9; ++step) {
        QList<qsizetype> cuts;
        for (qsizetype at = step; at < bytes.size(); at += step)
            cuts.append(at);
        QCOMPARE(decodeInPieces(bytes, cuts), whole);
    }
}

QTEST_APPLESS_MAIN(TestUtf8Decoder)
#include "tst_utf8decoder.moc"
