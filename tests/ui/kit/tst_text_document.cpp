/*
 * Checks the editor's document against a plain QString that receives the same edits.
 * lineStartsOf() and compareLines() work out all line positions by a simple scan, and the
 * document's own line queries must agree after edits, undo and redo. Model keeps the two texts in
 * step, so every change in a test must go through it or be made on both sides. Further tests cover
 * how edits group into undo steps, snapshots read on other threads, counting lines on a worker,
 * and the controller that follows a document.
 */
#include "ui/kit/editor/TextController.h"
#include "ui/kit/editor/TextDocument.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

using namespace dexaro;

namespace {

// The line starts of a plain text, the slow and obvious way.
QList<qsizetype> lineStartsOf(const QString &text)
{
    // The first line starts at 0 even in an empty text, so there is at least one line.
    QList<qsizetype> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Moves on to the LF, so a CRLF pair gives one start, after both units: "a\r\nb" gives 0
        // and 3.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        if (text[i] == u'\r' || text[i] == u'\n')
            starts.append(i + 1);
    }
    return starts;
}

// Checks every line query of `doc` against its plain text `text`; with
// `every` > 1 only every such offset (and the ends) for long texts.
void compareLines(const TextDocument &doc, const QString &text, qsizetype every = 1)
{
    QCOMPARE(doc.length(), text.size());
    const QList<qsizetype> starts = lineStartsOf(text);
    QCOMPARE(doc.lineCount(), starts.size());
    for (qsizetype line = 0; line < starts.size(); line += (line % every == 0 ? 1 : every)) {
        QCOMPARE(doc.lineStart(line), starts[line]);
        const qsizetype next = line + 1 < starts.size() ? starts[line + 1] : text.size() + 1;
        // For a line followed by another this is the last unit of its break; the last line ends
        // with the text.
        qsizetype end = line + 1 < starts.size() ? next - 1 : text.size();
        // Steps back over the CR of a pair, since a line's end lies before its whole break: in
        // "a\r\nb" the end moves from 2 to 1. The check against the start keeps a text that opens
        // with an LF from being read at -1.
        if (line + 1 < starts.size() && text[end] == u'\n' && end > starts[line] && text[end - 1] == u'\r')
            --end;
        QCOMPARE(doc.lineEnd(line), end);
    }
    qsizetype line = 0;
    // The offset after the last unit is included, because a caret can stand there. An offset
    // between CR and LF still belongs to the line which that pair ends.
    for (qsizetype offset = 0; offset <= text.size(); ++offset) {
        while (line + 1 < starts.size() && starts[line + 1] <= offset)
            ++line;
        if (offset % every == 0 || offset == text.size())
            QCOMPARE(doc.lineAt(offset), line);
    }
}

QString textOf(const TextSnapshot &snapshot)
{
    QString text;
    snapshot.forEachChunk(0, snapshot.length(), [&text](QStringView chunk) {
        text += chunk;
        return true;
    });
    return text;
}

// A document edited side by side with a plain QString.
struct Model
{
    TextDocument doc;
    QString text;
    // The fixed seed makes each run produce the same edits, so a failure can be repeated.
    QRandomGenerator random{42};

    QString randomText(qsizetype maxLength)
    {
        // Four of the nine units are CR or LF, so random edits often split or join pairs. U+2028
        // is there because it must not count as a break.
        static const QString alphabet = QStringLiteral("ab \r\n\r\n\u00e9\u2028");
        // The upper bound of bounded() is exclusive, hence the + 1 to allow the full length; an
        // empty result is possible too.
        const qsizetype length = random.bounded(maxLength + 1);
        QString out;
        for (qsizetype i = 0; i < length; ++i)
            out += alphabet[random.bounded(alphabet.size())];
        return out;
    }

    void edit(qsizetype from, qsizetype to, const QString &with, EditKind kind = EditKind::other)
    {
        doc.replace(from, to, with, kind);
        // The document takes the end of the range, QString its length.
        text.replace(from, to - from, with);
    }

    // Returns false when the edit changed nothing (and made no undo step).
    bool randomEdit(qsizetype maxInsert)
    {
        const qsizetype from = random.bounded(text.size() + 1);
        // Removes at most 8 units and never reaches past the end of the text.
        const qsizetype to = from + random.bounded(std::min<qsizetype>(text.size() - from, 8) + 1);
        const QString with = randomText(maxInsert);
        edit(from, to, with);
        // Replacing a range by equal text still counts as a change here, because the document
        // makes an undo step for it.
        return from != to || !with.isEmpty();
    }
};

} // namespace

class TestTextDocument : public QObject
{
    Q_OBJECT

private slots:
    void keepsEveryUnitAndLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ending");
        QTest::addColumn<QString>("newline");
        QTest::newRow("empty") << QString() << int(LineEnding::none) << u"\n"_qs;
        QTest::newRow("one line") << u"abc"_qs << int(LineEnding::none) << u"\n"_qs;
        QTest::newRow("LF, trailing break") << u"a\nb\n"_qs << int(LineEnding::lf) << u"\n"_qs;
        QTest::newRow("CRLF") << u"a\r\nb\r\n"_qs << int(LineEnding::crlf) << u"\r\n"_qs;
        QTest::newRow("CR") << u"a\rb\r"_qs << int(LineEnding::cr) << u"\r"_qs;
        // The breaks are CRLF, LF, CR, CRLF and CR. CRLF and CR come twice each, and the tie goes
        // to CRLF for new lines.
        QTest::newRow("only breaks") << u"\r\n\n\r\r\n\r"_qs << int(LineEnding::mixed) << u"\r\n"_qs;
        QTest::newRow("mixed, LF most") << u"a\nb\nc\r\nd\re"_qs << int(LineEnding::mixed) << u"\n"_qs;
        QTest::newRow("BOM") << u"\uFEFF{\"a\": 1}\r\n"_qs << int(LineEnding::crlf) << u"\r\n"_qs;
        // The length of 6 keeps the NULs, which would otherwise end the text early.
        QTest::newRow("NUL") << QStringView(u"a\0b\nc\0", 6).toString() << int(LineEnding::lf) << u"\n"_qs;
        QTest::newRow("lone surrogates") << u"\xD800\n\xDC00x\xDBFF"_qs << int(LineEnding::lf) << u"\n"_qs;
        QTest::newRow("U+2028 and U+2029 are no breaks")
            << u"a\u2028b\u2029c"_qs << int(LineEnding::none) << u"\n"_qs;
    }

    void keepsEveryUnitAndLine()
    {
        QFETCH(QString, text);
        QFETCH(int, ending);
        QFETCH(QString, newline);
        for (const bool keepHistory : {false, true}) {
            TextDocument doc;
            // The CR of the earlier text must leave no trace in the line ending reported for the
            // new one.
            doc.setText(u"old\r"_qs, false);
            doc.setText(text, keepHistory);
            QCOMPARE(doc.text(), text);
            QCOMPARE(doc.snapshot().toString(), text);
            compareLines(doc, text);
            QCOMPARE(int(doc.lineEnding()), ending);
            QCOMPARE(doc.newline(), newline);
            for (qsizetype i = 0; i < text.size(); ++i)
                QCOMPARE(doc.at(i), text[i]);
            // Without history the replacement cannot be undone; with it, "old\r" can be brought
            // back.
            QCOMPARE(doc.canUndo(), keepHistory);
        }
    }

    // Edits that cut a CRLF pair in two, or bring a CR and an LF together.
    void crlfPairsSplitAndJoin_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("with");
        QTest::newRow("insert between CR and LF") << u"a\r\nb"_qs << 2 << 2 << u"x"_qs;
        // The CR before and the LF after each find a partner in the inserted text: one pair
        // becomes two.
        QTest::newRow("insert a break between") << u"a\r\nb"_qs << 2 << 2 << u"\n\r"_qs;
        QTest::newRow("delete the LF") << u"a\r\nb"_qs << 2 << 3 << QString();
        QTest::newRow("delete the CR") << u"a\r\nb"_qs << 1 << 2 << QString();
        QTest::newRow("delete between joins them") << u"a\rx\nb"_qs << 2 << 3 << QString();
        QTest::newRow("LF typed after a CR") << u"a\r"_qs << 2 << 2 << u"\n"_qs;
        QTest::newRow("CR typed before an LF") << u"a\nb"_qs << 1 << 1 << u"\r"_qs;
        // The result is "\r\n\r\n\rz\n": the old CR pairs with the inserted LF, and the inserted
        // CR with the LF that follows.
        QTest::newRow("replace joins on both sides") << u"\rxy\n\rz\n"_qs << 1 << 3 << u"\n\r"_qs;
        QTest::newRow("large insert ending in CR before LF")
            << u"a\nb"_qs << 1 << 1 << (QString(20000, u'x') + u"\r\n\r"_qs);
    }

    void crlfPairsSplitAndJoin()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, with);
        Model m;
        // The starting text is set on both sides without history, so the edit below is the only
        // step to undo.
        m.doc.setText(text, false);
        m.text = text;
        m.edit(from, to, with);
        QCOMPARE(m.doc.text(), m.text);
        compareLines(m.doc, m.text);
        QVERIFY(m.doc.undo().done);
        QCOMPARE(m.doc.text(), text);
        compareLines(m.doc, text);
        QVERIFY(m.doc.redo().done);
        compareLines(m.doc, m.text);
    }

    // Random edits over a text rich in breaks, checked against a plain QString,
    // then undone to the start and redone to the end.
    void randomEditsMatchAPlainString_data()
    {
        QTest::addColumn<int>("startLength");
        QTest::addColumn<int>("maxInsert");
        QTest::newRow("small text, short edits") << 40 << 6;
        QTest::newRow("shared inserts") << 3000 << 40000;
        QTest::newRow("many pieces") << 20000 << 3;
    }

    void randomEditsMatchAPlainString()
    {
        QFETCH(int, startLength);
        QFETCH(int, maxInsert);
        Model m;
        m.text = m.randomText(startLength);
        m.doc.setText(m.text, false);
        const QString start = m.text;
        // Holds the text after each undo step, with the start at index 0, so undoing step i must
        // give states[i - 1].
        QList<QString> states{start};
        for (int i = 0; i < 400; ++i) {
            // About one edit in ten may insert up to maxInsert units, the others up to 6. Edits
            // without effect add no state, because they add no undo step either.
            if (m.randomEdit(m.random.bounded(10) == 0 ? maxInsert : 6))
                states.append(m.text);
            if (i % 50 == 0) {
                QCOMPARE(m.doc.text(), m.text);
                // Long texts are sampled to keep the test quick; the full text is still compared.
                compareLines(m.doc, m.text, m.text.size() > 5000 ? 97 : 1);
            }
        }
        QCOMPARE(m.doc.text(), m.text);
        compareLines(m.doc, m.text, m.text.size() > 5000 ? 13 : 1);
        QCOMPARE(int(m.doc.lineEnding()), int(LineEnding::mixed));
        for (qsizetype i = states.size() - 1; i > 0; --i) {
            QVERIFY(m.doc.undo().done);
            QCOMPARE(m.doc.text(), states[i - 1]);
        }
        QVERIFY(!m.doc.canUndo());
        compareLines(m.doc, start);
        while (m.doc.canRedo())
            m.doc.redo();
        QCOMPARE(m.doc.text(), m.text);
        compareLines(m.doc, m.text, 7);
    }

    // A text large enough to be counted on a worker: its first lines are
    // known at once, the rest after waiting, and edits meanwhile are exact.
    void largeTextCountedOnAWorker()
    {
        QString text;
        // The breaks take turns as CRLF, LF and CR. The line after a CR ends in CRLF, so even when
        // it is empty that CR cannot merge with an LF.
        for (int i = 0; text.size() < 1'500'000; ++i)
            text += QString(i % 97, u'x') + (i % 3 == 0 ? u"\r\n"_qs : i % 3 == 1 ? u"\n"_qs : u"\r"_qs);
        Model m;
        QSignalSpy completed(&m.doc, &TextDocument::lineIndexCompleted);
        m.doc.setText(text, false);
        m.text = text;
        const QList<qsizetype> starts = lineStartsOf(text);
        for (qsizetype line = 0; line < 200; ++line)
            QCOMPARE(m.doc.lineStart(line), starts[line]);
        // The count may still be an estimate here, so only its rough size is checked.
        QVERIFY(m.doc.estimatedLineCount() > starts.size() / 2);
        // Both edits may arrive while the worker is still counting, so its result has to be
        // combined with them correctly.
        m.edit(700'000, 700'010, u"\r\n"_qs);
        m.edit(1'000, 1'000, u"typed"_qs, EditKind::typing);
        compareLines(m.doc, m.text, 331);
        // The exact line queries above have to wait for the count, so the index is complete by
        // now.
        QVERIFY(m.doc.isLineIndexComplete());
        QCOMPARE(m.doc.estimatedLineCount(), m.doc.lineCount());
        // The signal reaches the spy through the event loop and comes once, in spite of the edits.
        QTRY_COMPARE(completed.size(), 1);
        QCOMPARE(m.doc.text(), m.text);
    }

    // Makes four steps: "hello " with its space, "big_world." as one word, the replacement, and
    // the "!" typed after it. Undoing goes back through them in reverse.
    void undoGroupsTypingIntoWords()
    {
        TextDocument doc;
        const QString typed = u"hello big_world."_qs;
        for (qsizetype i = 0; i < typed.size(); ++i)
            doc.replace(i, i, typed.mid(i, 1), EditKind::typing);
        doc.replace(0, 5, u"HELLO"_qs); // any other edit is a step of its own
        doc.replace(doc.length(), doc.length(), u"!"_qs, EditKind::typing);

        // Removing the "!" puts the caret where it was typed, at 16, the length of the text before
        // it.
        QCOMPARE(doc.undo().caret, 16);
        QCOMPARE(doc.text(), u"HELLO big_world."_qs);
        const UndoResult restored = doc.undo();
        QCOMPARE(doc.text(), typed);
        QCOMPARE(restored.anchor, 0); // the text put back is selected
        QCOMPARE(restored.caret, 5);
        doc.undo();
        QCOMPARE(doc.text(), u"hello "_qs);
        doc.undo();
        QVERIFY(!doc.canUndo());
        QCOMPARE(doc.text(), QString());
        doc.redo();
        QCOMPARE(doc.text(), u"hello "_qs);
    }

    void undoGroupsDeleting()
    {
        TextDocument doc;
        doc.setText(u"one two three"_qs, false);
        // The caret runs from 7 down to 4, so units 6 to 3 go, including the space before "two".
        for (qsizetype caret = 7; caret > 3; --caret) // Backspace over "two"
            doc.replace(caret - 1, caret, QString(), EditKind::deleting);
        for (int i = 0; i < 3; ++i) // Delete forwards over " th"
            doc.replace(3, 4, QString(), EditKind::deleting);
        QCOMPARE(doc.text(), u"oneree"_qs);
        // Without this the next deletion could join the step before it.
        doc.closeUndoStep();
        doc.replace(0, 1, QString(), EditKind::deleting);
        doc.undo();
        QCOMPARE(doc.text(), u"oneree"_qs);
        const UndoResult restored = doc.undo();
        QCOMPARE(doc.text(), u"one two three"_qs);
        // Seven deletions in both directions come back as one step, with the restored " two th"
        // selected from 3 to 10.
        QCOMPARE(restored.anchor, 3);
        QCOMPARE(restored.caret, 10);
        QVERIFY(!doc.canUndo());
    }

    void lineEndingsConvertAsOneEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        const QString mixed = u"a\r\nb\nc\rd\r\n\r"_qs;
        QTest::newRow("to LF") << mixed << int(LineEnding::lf) << u"a\nb\nc\nd\n\n"_qs;
        QTest::newRow("to CRLF") << mixed << int(LineEnding::crlf) << u"a\r\nb\r\nc\r\nd\r\n\r\n"_qs;
        QTest::newRow("to CR") << mixed << int(LineEnding::cr) << u"a\rb\rc\rd\r\r"_qs;
        QTest::newRow("already LF") << u"a\nb"_qs << int(LineEnding::lf) << u"a\nb"_qs;
        QTest::newRow("no breaks") << u"ab"_qs << int(LineEnding::crlf) << u"ab"_qs;
    }

    void lineEndingsConvertAsOneEdit()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        TextDocument doc;
        // Typed back to front, so every unit is a piece of its own.
        for (qsizetype i = text.size(); i-- > 0;)
            doc.replace(0, 0, text.mid(i, 1));
        // Drops the steps of the typing, so that canUndo() below tells whether the conversion made
        // one.
        doc.clearHistory();
        QCOMPARE(doc.text(), text);
        doc.convertLineEndings(LineEnding(kind));
        QCOMPARE(doc.text(), expected);
        compareLines(doc, expected);
        // A text without breaks has no line ending to report, whatever kind was asked for.
        if (expected.contains(u'\r') || expected.contains(u'\n'))
            QCOMPARE(int(doc.lineEnding()), kind);
        // A conversion that changes nothing must not leave an empty undo step.
        QCOMPARE(doc.canUndo(), expected != text);
        if (doc.canUndo()) {
            doc.undo();
            // One undo is enough to restore all the breaks, each to its former kind.
            QVERIFY(!doc.canUndo());
            QCOMPARE(doc.text(), text);
            QCOMPARE(int(doc.lineEnding()), int(LineEnding::mixed));
        }
    }

    // A snapshot stays as it was while the document is edited, and a worker
    // can flatten it.
    void snapshotIsReadOnAnotherThread()
    {
        Model m;
        m.text = m.randomText(50000);
        m.doc.setText(m.text, false);
        for (int i = 0; i < 200; ++i)
            m.randomEdit(i % 20 == 0 ? 30000 : 5);
        const TextSnapshot snapshot = m.doc.snapshot();
        const QString before = m.text;
        // The snapshot is captured by value, so the worker holds its own and never touches the
        // document being edited below.
        QFuture<QString> flattened = QtConcurrent::run([snapshot] { return snapshot.toString(); });
        for (int i = 0; i < 200; ++i)
            m.randomEdit(5);
        QCOMPARE(flattened.result(), before);
        QCOMPARE(textOf(snapshot), before);
        // slice() takes an end and mid() a length, so both cover units 100 to 299.
        QCOMPARE(snapshot.slice(100, 300), before.mid(100, 200));
        QCOMPARE(m.doc.snapshot().toString(), m.text);
        // A text given whole is handed back without a copy.
        TextDocument whole;
        whole.setText(before, false);
        // Compares addresses, not characters: equal pointers prove that the buffer is shared.
        QCOMPARE(whole.snapshot().toString().constData(), before.constData());
        QCOMPARE(whole.text().constData(), before.constData());
    }

    void controllerFollowsItsDocument()
    {
        TextController controller(u"abc"_qs);
        QSignalSpy changed(&controller, &TextController::textChanged);
        controller.setSelection({1, 2});
        controller.document()->replace(0, 0, u"\r\n"_qs, EditKind::typing);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(controller.text(), u"\r\nabc"_qs);
        // Two units went in before the selection, so both of its ends move on by 2.
        QCOMPARE(controller.selection(), (TextSelection{3, 4}));
        controller.document()->undo();
        QCOMPARE(changed.size(), 2);
        QCOMPARE(controller.text(), u"abc"_qs);
        controller.setText(u"x\r\n"_qs);
        // Setting a text puts the caret at its end, after the 3 units.
        QCOMPARE(controller.selection(), (TextSelection{3, 3}));
        QCOMPARE(controller.savable().text(), u"x\r\n"_qs);
        controller.clear();
        QVERIFY(controller.isEmpty());
        // Insert, undo, setText and clear have each been announced once.
        QCOMPARE(changed.size(), 4);
        controller.document()->undo(); // a clear can be undone
        QCOMPARE(controller.text(), u"x\r\n"_qs);
    }

    // Pages ask on every change whether the text is still the one they last
    // saw: the answer must follow the characters, not the edit history.
    void comparesTextInPlace()
    {
        TextDocument document;
        document.setText(u"ab\r\ncd"_qs, false);
        const TextSnapshot seen = document.snapshot();
        QVERIFY(document.sameText(seen));
        QVERIFY(document.sameText(u"ab\r\ncd"));
        document.replace(2, 4, u"\n"_qs); // CRLF becomes LF
        QVERIFY(!document.sameText(seen));
        QVERIFY(!document.sameText(u"ab\r\ncd"));
        document.replace(2, 3, u"\r\n"_qs); // back again by a new edit
        // The edits have made new pieces, but the characters are the same again, and that alone
        // decides.
        QVERIFY(document.sameText(seen));
        document.replace(0, 1, u"x"_qs); // same length, other text
        QVERIFY(!document.sameText(seen));
        QVERIFY(document.sameText(u"xb\r\ncd"));
    }
};

// Nothing here needs a window, so a core application is enough.
QTEST_GUILESS_MAIN(TestTextDocument)
#include "tst_text_document.moc"
