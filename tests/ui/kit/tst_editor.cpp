/*
 * Drives the code field, the text viewer and the highlight controller through Qt Test and checks
 * what they report: text, caret, gutter lines, line formats, selection and clipboard. The widget
 * tests show their widget in a window with its own settings, change text through the controller,
 * keys or clipboard, then read the result back. Effects expected at once use plain comparisons,
 * while layout and worker results are polled with the QTRY macros. The tint rules are also tested
 * on a bare controller without a window.
 */
#include "app/settings/AppSettings.h"
#include "app/theme/Palette.h"
#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/HighlightController.h"
#include "ui/kit/editor/SyntaxController.h"
#include "ui/kit/editor/TextViewer.h"
#include "ui/kit/editor/view/TokenCache.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextLayout>

using namespace dexaro;

namespace {

// A shown window holding one widget under its own settings.
struct Window
{
    // Members are destroyed in reverse order, so the settings go first and this window, with the
    // widgets it owns, goes last. Placed widgets therefore briefly outlive their settings.
    QWidget window;
    AppSettings settings;

    // The scope is set before a widget is placed, so a widget that joins the window finds these
    // settings on its way up.
    Window() { AppSettings::setScope(&window, &settings); }

    // The window takes ownership, so tests must not delete what they place. The parent is set
    // before show(), because Qt leaves a child added to an already visible window hidden.
    template <typename W> W *place(W *widget, QSize size = {320, 400})
    {
        widget->setParent(&window);
        widget->setGeometry(QRect(QPoint(0, 0), size));
        window.resize(size);
        window.show();
        return widget;
    }
};

// Every character coloured as a string.
TokenList everythingAString(const QString &text)
{
    // One token that starts at 0, spans the whole text and has kind 1, the kind whose colour
    // lineFormatted() looks for. The cast is there because braces refuse to narrow a qsizetype.
    return {0, qint32(text.size()), 1};
}

// True when some of `line` carries a token colour or a match highlight
// (the input method's own pre-edit underline does not count).
bool lineFormatted(const CodeField *field, qsizetype line)
{
    // Foreground counts only in the colour of kind 1, so a tokenizer giving other kinds would look
    // unformatted here. A background of whatever colour counts as a highlight.
    for (const QTextLayout::FormatRange &range : field->lineFormats(line)) {
        if (range.format.hasProperty(QTextFormat::ForegroundBrush) &&
            range.format.foreground().color() == tokenColor(Palette::current(), 1))
            return true;
        if (range.format.hasProperty(QTextFormat::BackgroundBrush))
            return true;
    }
    return false;
}

} // namespace

// Qt Test runs a slot once per row when a slot of the same name ending in _data exists; QFETCH
// then reads that row's columns by name.
class TestEditor : public QObject
{
    Q_OBJECT

private slots:
    void wrappedLineGetsOneNumber()
    {
        Window w;
        auto *field = w.place(new CodeField);
        field->controller()->setText(QStringLiteral("short\n") + QString(400, u'w') +
                                     QStringLiteral("\nnext"));
        QTRY_VERIFY(field->gutterVisible());

        const QList<CodeField::GutterLine> lines = field->visibleLineNumbers();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].number, 1);
        QCOMPARE(lines[1].number, 2);
        QCOMPARE(lines[2].number, 3);
        const int rowHeight = field->fontMetrics().height();
        QVERIFY2(lines[2].y - lines[1].y >= 2 * rowHeight, "the long line wraps onto several rows");

        // Each number sits on the first row of its line.
        const QRect third = field->offsetRect(field->document()->lineStart(2));
        // lineStart() counts lines from 0 and the gutter from 1, so index 2 is number 3, at offset
        // 6 + 401 = 407. The number's y is matched to the middle of the row, with two pixels of
        // slack for rounding.
        QVERIFY(std::abs(third.center().y() - lines[2].y) <= 2);
    }

    void caretLineIsMarked()
    {
        Window w;
        auto *field = w.place(new CodeField);
        field->controller()->setText(QStringLiteral("a\nb\nc"));
        // Offsets 0 and 1 hold "a" and its break, so 2 is the start of the second line. Equal ends
        // mean a caret without a selection.
        field->controller()->setSelection({2, 2});
        const QList<CodeField::GutterLine> lines = field->visibleLineNumbers();
        QCOMPARE(lines.size(), 3);
        QVERIFY(!lines[0].caretLine);
        QVERIFY(lines[1].caretLine);
        QVERIFY(!lines[2].caretLine);
    }

    void gutterReservesDigits_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("digits");
        // One digit would do, but two are the minimum, so the text does not shift sideways when a
        // tenth line appears.
        QTest::newRow("5 lines") << 5 << 2;
        QTest::newRow("100 lines") << 100 << 3;
        QTest::newRow("12345 lines") << 12345 << 5;
    }

    void gutterReservesDigits()
    {
        QFETCH(int, lines);
        QFETCH(int, digits);
        Window w;
        auto *field = w.place(new CodeField);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("x");
        field->controller()->setText(text.join(u'\n'));
        // The first check ties the line count to a digit count, the second pins the width itself.
        // For 12345 lines that is five times the width of "0" plus 16 pixels.
        QCOMPARE(field->gutterWidth(), CodeField::gutterWidthFor(field->font(), digits));
        QCOMPARE(CodeField::gutterWidthFor(field->font(), digits),
                 field->fontMetrics().horizontalAdvance(u'0') * std::max(2, digits) + 16);
    }

    void gutterHiddenWhenEmptyOrSwitchedOff()
    {
        Window w;
        auto *field = w.place(new CodeField);
        // Line numbers are on by default, so it is the empty text that hides the gutter here; a
        // single character brings it back.
        QVERIFY(!field->gutterVisible());
        field->controller()->setText(QStringLiteral("x"));
        QVERIFY(field->gutterVisible());
        // Checked without polling: the field must react to the changed setting before the setter
        // returns.
        w.settings.setLineNumbers(false);
        QVERIFY(!field->gutterVisible());
    }

    void fontFollowsSettings()
    {
        Window w;
        auto *field = w.place(new CodeField);
        // 13 pixels is the default size; the change to 18 must also arrive at once.
        QCOMPARE(field->font().pixelSize(), 13);
        w.settings.setFontSize(18);
        QCOMPARE(field->font().pixelSize(), 18);
    }

    void settingsAreFoundAfterReparenting()
    {
        AppSettings::Values values;
        values.fontSize = 20;
        AppSettings settings(values);
        QWidget shell;
        // Here the settings sit on a parent the field does not have when it is built, so it must
        // look them up again once it is placed. The size 20 differs from the default 13, so a
        // field that kept its first answer would fail.
        AppSettings::setScope(&shell, &settings);
        auto *field = new CodeField; // built before it is placed, as pages are
        field->setParent(&shell);
        shell.show();
        QTRY_COMPARE(field->font().pixelSize(), 20);
    }

    void editsReachTheController()
    {
        Window w;
        auto *field = w.place(new CodeField);
        field->setFocus();
        QTest::keyClicks(field, "ab");
        QTest::keyClick(field, Qt::Key_Return);
        // The no-break space must come through as typed, not as a plain space. The result is 5
        // units long, hence the caret at 5 below.
        QTest::keyClicks(field, "c\u00A0");
        QCOMPARE(field->controller()->text(), QStringLiteral("ab\nc\u00A0"));
        QCOMPARE(field->controller()->selection(), (TextSelection{5, 5}));
        // The other direction: text set on the controller replaces the document, and the caret
        // lands at its end, 3.
        field->controller()->setText(QStringLiteral("new"));
        QCOMPARE(field->document()->text(), QStringLiteral("new"));
        QCOMPARE(field->caretPosition(), 3);
    }

    void outlivesItsController()
    {
        Window w;
        auto *field = w.place(new CodeField);
        // On the heap because the test deletes it while the field is still using it.
        auto *controller = new TextController(QStringLiteral("page text"));
        field->setController(controller);
        QCOMPARE(field->document()->text(), QStringLiteral("page text"));
        delete controller;
        // After the deletion the field must have a controller again, with an empty document.
        // grab() forces a paint and the keys force an edit, so both paths run against the
        // replacement.
        QVERIFY(field->controller());
        QVERIFY(field->document()->isEmpty());
        field->grab();
        QTest::keyClicks(field, "ok");
        QCOMPARE(field->controller()->text(), QStringLiteral("ok"));
    }

    void coloursStopWhileComposing()
    {
        Window w;
        auto *field = w.place(new CodeField);
        field->setTokenizer(everythingAString);
        field->controller()->setText(QStringLiteral("one\ntwo"));
        QVERIFY(lineFormatted(field, 0));

        QInputMethodEvent composing(QStringLiteral("ka"), {});
        QApplication::sendEvent(field, &composing);
        QVERIFY(field->isComposing());
        QVERIFY(!lineFormatted(field, 1));

        // An event with a commit string and no pre-edit text ends the composition; colours must be
        // back as soon as it is handled.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("K"));
        QApplication::sendEvent(field, &commit);
        QVERIFY(!field->isComposing());
        QVERIFY(lineFormatted(field, 1));
    }

    void highlightsOnlyForTheirText()
    {
        Window w;
        auto *field = w.place(new CodeField);
        field->controller()->setText(QStringLiteral("find me"));
        // Highlights come with the text they were computed for. This one differs from the field's
        // text, so nothing may be drawn, although 5 to 7 would fit.
        field->highlights()->setHighlights({{5, 7}}, QStringLiteral("other text"));
        QVERIFY(!lineFormatted(field, 0));
        // Ends are exclusive, so {5, 7} covers "me". The overlapping {6, 7} is merged into it,
        // leaving one format of length 2.
        field->highlights()->setHighlights({{5, 7}, {6, 7}}, field->controller()->text());
        const QList<QTextLayout::FormatRange> formats = field->lineFormats(0);
        QCOMPARE(formats.size(), 1);
        QCOMPARE(formats[0].start, 5);
        QCOMPARE(formats[0].length, 2);
    }

    void tintsShowTheInnermostRange_data()
    {
        QTest::addColumn<QList<HighlightRange>>("ranges");
        QTest::addColumn<QString>("pieces");
        // The third number is the tint. {0, 10} has none and yields no piece, while tint 1 is cut
        // in two around the shorter range 2 to 5.
        QTest::newRow("inner group over outer")
            << QList<HighlightRange>{{0, 10}, {0, 10, 1}, {2, 5, 2}} << "0-2:1 2-5:2 5-10:1";
        QTest::newRow("same span: the later one") << QList<HighlightRange>{{0, 4, 1}, {0, 4, 2}} << "0-4:2";
        // The ranges are 6 and 5 long, so the second wins the shared part from 3 to 6 and is drawn
        // whole.
        QTest::newRow("crossing: the shorter one")
            << QList<HighlightRange>{{0, 6, 1}, {3, 8, 2}} << "0-3:1 3-8:2";
        QTest::newRow("inner listed first")
            << QList<HighlightRange>{{4, 5, 3}, {0, 9, 1}} << "0-4:1 4-5:3 5-9:1";
        // The text has 10 characters. A range reaching past either end is dropped whole rather
        // than clipped, so 8 to 20 does not become 8 to 10.
        QTest::newRow("outside the text or empty")
            << QList<HighlightRange>{{8, 20, 1}, {3, 3, 2}, {-1, 2, 1}} << "";
        QTest::newRow("touching pieces of one tint join")
            << QList<HighlightRange>{{0, 2, 1}, {2, 4, 1}} << "0-4:1";
    }

    void tintsShowTheInnermostRange()
    {
        QFETCH(QList<HighlightRange>, ranges);
        QFETCH(QString, pieces);
        HighlightController controller;
        controller.setHighlights(ranges, QStringLiteral("0123456789"));
        QStringList shown;
        for (const HighlightRange &piece : controller.drawableTints())
            shown << QStringLiteral("%1-%2:%3").arg(piece.start).arg(piece.end).arg(piece.tint);
        QCOMPARE(shown.join(QLatin1Char(' ')), pieces);
        // ranges() gives back the list as it was set, dropped entries included; only the drawable
        // pieces are filtered and cut.
        QCOMPARE(controller.ranges(), ranges);
    }

    void tintsAreDrawnOverTheMatch()
    {
        Window w;
        auto *field = w.place(new CodeField);
        field->controller()->setText(QStringLiteral("ab cd ef"));
        // A plain match on "ab cd" with tint 1 over "cd", then a match on "ef" with tint 10 over
        // "e". Position 5, the space, is covered by none of them.
        field->highlights()->setHighlights({{0, 5}, {3, 5, 1}, {6, 8}, {6, 7, 10}},
                                           field->controller()->text());
        const auto &tints = Palette::current().groupTints;
        auto backgroundAt = [field](int position) {
            QColor colour;
            for (const QTextLayout::FormatRange &range : field->lineFormats(0)) {
                if (range.start <= position && position < range.start + range.length &&
                    range.format.hasProperty(QTextFormat::BackgroundBrush))
                    colour = range.format.background().color(); // the last one wins, as when drawn
            }
            return colour;
        };
        QCOMPARE(backgroundAt(1), Palette::current().matchHighlight);
        // Tints count from 1 and the palette from 0, so tint 1 takes the first colour.
        QCOMPARE(backgroundAt(3), tints[0]);
        QCOMPARE(backgroundAt(6), tints[(10 - 1) % tints.size()]); // the tints cycle
        QCOMPARE(backgroundAt(7), Palette::current().matchHighlight);
        QVERIFY(!backgroundAt(5).isValid());
    }

    void tokensOfLargeTextsArriveFromAWorker()
    {
        Window w;
        auto *field = w.place(new CodeField);
        field->setTokenizer(everythingAString);
        // At this length the colours may come after setText() returns, so they are polled for.
        field->controller()->setText(QString(TokenCache::inlineLimit, u'x'));
        QTRY_VERIFY(lineFormatted(field, 0));
        field->controller()->setText(QString(SyntaxController::tokenizerLimit, u'x'));
        // Missing colours cannot be polled for, so the wait gives a late result time to show up. A
        // text of exactly tokenizerLimit already goes uncoloured.
        QTest::qWait(50);
        QVERIFY(!lineFormatted(field, 0));
    }

    void largeCopyKeepsWhatWasCopied()
    {
        Window w;
        auto *field = w.place(new CodeField);
        // 1400003 units in all. The literal keeps its NUL, so the break and the NUL in the middle
        // must survive the copy too.
        const QString text = QString(700000, u'a') + QStringLiteral("\r\n\0") + QString(700000, u'b');
        field->controller()->setText(text);
        field->setFocus();
        QTest::keySequence(field, QKeySequence::SelectAll);
        QTest::keySequence(field, QKeySequence::Copy);
        field->setSelection(3, 1400000);
        QTest::keySequence(field, QKeySequence::Copy); // a part, not the whole
        QTest::keyClick(field, Qt::Key_X);             // edits after the copy change nothing copied
        // The typed key replaced the selection, yet the clipboard must still give the 1399997
        // units selected when the second copy was made.
        QCOMPARE(QApplication::clipboard()->text(), text.mid(3, 1400000 - 3));
    }

    void hugePasteIsOneEdit()
    {
        Window w;
        auto *field = w.place(new CodeField);
        field->controller()->setText(QStringLiteral("a\r\nb"));
        // The caret goes between "a" and its CRLF, so the paste must not split or merge the breaks
        // around it.
        field->setSelection(1, 1);
        const QString pasted = QString(2000000, u'x') + QStringLiteral("\r\n");
        QApplication::clipboard()->setText(pasted);
        field->setFocus();
        QTest::keySequence(field, QKeySequence::Paste);
        // 2000002 pasted units plus the 4 already there. A single undo must then remove them all.
        QCOMPARE(field->controller()->text().size(), 2000006);
        QCOMPARE(field->controller()->text(), QStringLiteral("a") + pasted + QStringLiteral("\r\nb"));
        QCOMPARE(field->caretPosition(), 1 + pasted.size());
        QTest::keySequence(field, QKeySequence::Undo);
        QCOMPARE(field->controller()->text(), QStringLiteral("a\r\nb"));
    }

    void viewerSelectsAcrossRows()
    {
        Window w;
        auto *viewer = w.place(new TextViewer, {500, 300});
        const QString text = QString(1000, u'a') + QString(1000, u'b') + QStringLiteral("c\r\nsecond");
        viewer->setText(text);
        // The first line has 2001 characters and is cut into rows of 1000, 1000 and 1; "second" is
        // the fourth.
        QCOMPARE(viewer->rows().size(), 4);

        const int row = viewer->rowHeight();
        const int x = viewer->numberColumnWidth() + TextViewer::numberGap;
        // x is where the text begins, right of the number column, and half a row down hits the
        // middle of a row. Pressing on row 0 and releasing on row 2 selects the two full rows
        // between, 0 to 2000.
        QTest::mousePress(viewer->viewport(), Qt::LeftButton, {},
                          QPoint(x, TextViewer::verticalPadding + row / 2));
        QTest::mouseMove(viewer->viewport(), QPoint(x, TextViewer::verticalPadding + 2 * row + row / 2));
        QTest::mouseRelease(viewer->viewport(), Qt::LeftButton, {},
                            QPoint(x, TextViewer::verticalPadding + 2 * row + row / 2));
        QCOMPARE(viewer->selectionStart(), 0);
        QCOMPARE(viewer->selectionEnd(), 2000);

        viewer->selectAll();
        // Row cuts are for display only: the copy has no breaks added where the long line was cut,
        // and it keeps the CRLF.
        QTest::keySequence(viewer, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), text);
    }

    void viewerWidthFollowsWidestRow()
    {
        Window w;
        auto *viewer = w.place(new TextViewer, {200, 200});
        viewer->setText(QString(300, u'x'));
        // Far wider than the 200 pixel viewer, so the row is not wrapped to fit; the content width
        // has to follow the text.
        QVERIFY(viewer->contentWidth() > 300 * viewer->fontMetrics().horizontalAdvance(u'0'));
        w.settings.setLineNumbers(false);
        QCOMPARE(viewer->numberColumnWidth(), 0);
    }
};

// Supplies a main() with the QApplication that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
