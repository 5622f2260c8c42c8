/*
 * Checks Markdown rendering from source text to HTML, along with the heading slugs, colour parsing
 * and emoji lookup that show up in that output. Many cases are table rows whose slot calls
 * MarkdownTools::toHtml with a flavour and a raw HTML mode; with neither given, it writes standard
 * HTML and escapes raw tags. Small features are checked by a fragment, so unrelated markup may
 * change, while the safeHtml and heading cases compare whole output. Colours and shortcodes are
 * also tested directly, which helps tell a parsing failure from a rendering one.
 */
#include "core/text_tools/CssColor.h"
#include "core/text_tools/EmojiShortcodes.h"
#include "core/text_tools/MarkdownTools.h"

#include <QTest>

using namespace dexaro;

class TestMarkdownTools : public QObject
{
    Q_OBJECT

private slots:
    void html_data();
    void html();
    void previewHtml_data();
    void previewHtml();
    void headingsWithInlineHtml_data();
    void headingsWithInlineHtml();
    void longParagraphsOfAddresses_data();
    void longParagraphsOfAddresses();
    void rawHtmlIsDefused();
    void safeHtml_data();
    void safeHtml();
    void empty();
    void deepNestingRenders();
    void headingSlugs_data();
    void headingSlugs();
    void cssColors_data();
    void cssColors();
    void shortcodeTable();
};

void TestMarkdownTools::html_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("contains");

    QTest::newRow("strikethrough") << "~~x~~"
                                   << "<del>x</del>";
    QTest::newRow("single tilde is text") << "~x~"
                                          << "<p>~x~</p>";
    QTest::newRow("ticked task") << "- [x] done"
                                 << "<input type=\"checkbox\" checked=\"\" disabled=\"\" /> done";
    QTest::newRow("www autolink") << "see www.example.com now"
                                  << "<a href=\"http://www.example.com\">www.example.com</a>";
    QTest::newRow("email autolink") << "mail me@example.com"
                                    << "<a href=\"mailto:me@example.com\">me@example.com</a>";
    QTest::newRow("table alignment")
        << "| a | b | c |\n|:--|:-:|--:|\n| 1 | 2 | 3 |"
        << "<td align=\"left\">1</td>\n<td align=\"center\">2</td>\n<td align=\"right\">3</td>";
    QTest::newRow("footnote") << "x[^1]\n\n[^1]: note"
                              << "<section class=\"footnotes\"";
    QTest::newRow("heading id") << "# Release notes"
                                << "<h1 id=\"release-notes\">Release notes</h1>";
    // A row of dashes under text makes a level two heading, and its id drops the apostrophe.
    QTest::newRow("setext heading id") << "What's inside\n---"
                                       << "<h2 id=\"whats-inside\">What's inside</h2>";
    // Ids must be unique within a document for fragment links to work, so the third equal heading
    // is expected to end in -2.
    QTest::newRow("duplicate heading ids") << "## A\n## A\n## A"
                                           << "<h2 id=\"a-2\">A</h2>";
    // The id comes from the heading's text, not its markup: the backticks and asterisks leave no
    // trace in use-x-now.
    QTest::newRow("heading keeps inline markup")
        << "## Use `x` *now*"
        << "<h2 id=\"use-x-now\">Use <code>x</code> <em>now</em></h2>";
    QTest::newRow("emoji") << "Ship it :rocket: :+1:"
                           << "Ship it \U0001F680 \U0001F44D";
    QTest::newRow("emoji with underscores") << ":white_check_mark:"
                                            << "\u2705";
    QTest::newRow("unknown shortcode kept") << ":notanemoji:"
                                            << ":notanemoji:";
    // Code spans must show their source exactly, so shortcodes are not replaced there.
    QTest::newRow("no emoji in code") << "`:rocket:`"
                                      << "<code>:rocket:</code>";
    QTest::newRow("alert") << "> [!WARNING]\n> Careful."
                           << "<div class=\"markdown-alert markdown-alert-warning\">\n<p "
                              "class=\"markdown-alert-title\">Warning</p>\n<p>Careful.</p>\n</div>";
    // Text after the marker on its line makes this an ordinary quote instead of an alert.
    QTest::newRow("alert marker must stand alone") << "> [!NOTE] inline"
                                                   << "<blockquote>";
    // The code text keeps its capitals, while the swatch colour is lower-cased and gains ff as its
    // opaque alpha.
    QTest::newRow("hex swatch")
        << "`#0969DA`"
        << "<code>#0969DA<span class=\"color-swatch\" style=\"background-color: #0969daff\">";
    // Alpha 0.5 becomes 0.5 * 255 = 127.5, rounded to 128, which is 80 in hex.
    QTest::newRow("rgba swatch") << "`rgba(255, 0, 0, 0.5)`"
                                 << "background-color: #ff000080";
    // Hex colours have 3, 4, 6 or 8 digits; with five the span stays plain code.
    QTest::newRow("not a colour") << "`#12345`"
                                  << "<code>#12345</code>";
    QTest::newRow("code span with html") << "`<b>`"
                                         << "<code>&lt;b&gt;</code>";
}

void TestMarkdownTools::html()
{
    QFETCH(QString, markdown);
    QFETCH(QString, contains);
    const QString html = MarkdownTools::toHtml(markdown);
    QVERIFY2(html.contains(contains), qPrintable(html));
}

void TestMarkdownTools::previewHtml_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("contains");
    // The absent column catches output that holds both forms, such as alt text next to the image
    // tag it should replace.
    QTest::addColumn<QString>("absent");

    QTest::newRow("ticked box glyph") << "- [x] done"
                                      << "\u2611"
                                      << "\u2610";
    QTest::newRow("open box glyph") << "- [ ] todo"
                                    << "\u2610"
                                    << "\u2611";
    // The preview writes the alt text in place of an image that is not embedded in the document,
    // so nothing has to be fetched to show it.
    QTest::newRow("remote image shows alt text") << "![a cat](https://example.com/cat.png)"
                                                 << "<span class=\"image-alt\">a cat</span>"
                                                 << "<img";
    QTest::newRow("relative image shows alt text") << "![logo](logo.png)"
                                                   << "logo</span>"
                                                   << "<img";
    // A data: image carries its own bytes in the address, so it can stay an image.
    QTest::newRow("embedded image kept") << "![dot](data:image/png;base64,iVBORw0KGgo=)"
                                         << "<img src=\"data:image/png"
                                         << "image-alt";
    // The swatch becomes an image whose address carries the colour: #f00 expands to ff0000 plus
    // alpha ff. Whatever displays the preview has to resolve the swatch: scheme.
    QTest::newRow("swatch image") << "`#f00`"
                                  << "<img src=\"swatch:ff0000ff\""
                                  << "color-swatch";
    QTest::newRow("quote framed") << "> hi"
                                  << "<table class=\"frame quote\""
                                  << "<blockquote>";
    QTest::newRow("alert framed") << "> [!TIP]\n> x"
                                  << "<p class=\"alert-title\">Tip</p>"
                                  << "[!TIP]";
    QTest::newRow("code block framed") << "```\ncode\n```"
                                       << "<table class=\"code\""
                                       << "<blockquote>";
}

void TestMarkdownTools::previewHtml()
{
    QFETCH(QString, markdown);
    QFETCH(QString, contains);
    QFETCH(QString, absent);
    const QString html = MarkdownTools::toHtml(markdown, MarkdownTools::Flavor::preview);
    QVERIFY2(html.contains(contains), qPrintable(html));
    QVERIFY2(!html.contains(absent), qPrintable(html));
}

// Inline HTML in a heading used to point into the heading's freed source
// buffer once its content moved into the anchored tags: the heading was cut
// and the rest of the document lost (a use-after-free under a sanitizer).
void TestMarkdownTools::headingsWithInlineHtml_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("html");

    QTest::newRow("atx heading, then a paragraph")
        << "# Hello <b>world</b>\n\nSome text.\n"
        << "<h1 id=\"hello-world\">Hello <b>world</b></h1>\n<p>Some text.</p>\n";
    QTest::newRow("setext heading") << "Hello <i>x</i>\n===\n"
                                    << "<h1 id=\"hello-x\">Hello <i>x</i></h1>\n";
    // The ampersand is dropped from the id, but the spaces on both sides of it become hyphens,
    // hence a--b.
    QTest::newRow("entity and span") << "## a &amp; <span>b</span>\n"
                                     << "<h2 id=\"a--b\">a &amp; <span>b</span></h2>\n";
    // The id uses the text inside the link, without its address or title.
    QTest::newRow("html inside a link") << "# [<b>x</b>](u \"t\")\n"
                                        << "<h1 id=\"x\"><a href=\"u\" title=\"t\"><b>x</b></a></h1>\n";
    QTest::newRow("in a quote") << "> # In <b>quote</b>\n"
                                << "<blockquote>\n<h1 id=\"in-quote\">In <b>quote</b></h1>\n</blockquote>\n";
    QTest::newRow("in an alert") << "> [!NOTE]\n> # T <b>x</b>\n"
                                 << "<div class=\"markdown-alert markdown-alert-note\">\n"
                                    "<p class=\"markdown-alert-title\">Note</p>\n"
                                    "<h1 id=\"t-x\">T <b>x</b></h1>\n</div>\n";
    QTest::newRow("in a list item") << "* # item <b>h</b>\n"
                                    << "<ul>\n<li>\n<h1 id=\"item-h\">item <b>h</b></h1>\n</li>\n</ul>\n";
}

void TestMarkdownTools::headingsWithInlineHtml()
{
    QFETCH(QString, markdown);
    QFETCH(QString, html);
    // Raw tags have to be kept here: the default mode would escape the inline tags and the
    // expected output would not match.
    QCOMPARE(MarkdownTools::toHtml(markdown, MarkdownTools::Flavor::standard, MarkdownTools::RawHtml::kept),
             html);
    // The preview moves the same nodes (and unwraps quotes besides).
    const QString preview = MarkdownTools::toHtml(markdown, MarkdownTools::Flavor::preview);
    // Cuts the heading element out of the expected document, since the preview may wrap it
    // differently. The 5 is the length of the closing tag. In the quote row the heading starts at
    // index 13, after the 12 characters of the opening quote tag and a line break.
    QVERIFY2(preview.contains(html.mid(html.indexOf("<h"), html.indexOf("</h") + 5 - html.indexOf("<h"))),
             qPrintable(preview));
}

// One long paragraph of e-mail addresses used to take about a kilobyte of
// memory per input byte while linking them. Long text is now linked in
// pieces; every address must still become exactly one link, whatever falls
// at the edges of the pieces.
void TestMarkdownTools::longParagraphsOfAddresses_data()
{
    QTest::addColumn<QString>("separator");
    QTest::newRow("comma") << ", ";
    // The é takes two bytes in UTF-8, so a piece boundary counted in bytes can fall inside a
    // character.
    QTest::newRow("non-ascii between") << " é ";
    // Without spaces the paragraph is one unbroken run, so there is no blank at which to divide
    // it.
    QTest::newRow("no space") << ";";
    QTest::newRow("mailto form") << " mailto:";
}

void TestMarkdownTools::longParagraphsOfAddresses()
{
    QFETCH(QString, separator);
    QString markdown;
    QString html = "<p>";
    // The numbered addresses are all different, so a lost, doubled or reordered link shows up in
    // the comparison.
    for (int i = 0; i < 3000; ++i) {
        const QString address = QString("user%1@example.com").arg(i);
        if (i > 0) {
            markdown += separator;
            // With the mailto form the prefix moves into the link, leaving just the space outside
            // it.
            if (separator != " mailto:")
                html += QString(separator).toHtmlEscaped();
            else
                html += " ";
        }
        markdown += address;
        // The target has one mailto: in both forms; the link text shows it where the source did.
        // The first address has no separator before it, so it stays plain even in the mailto row.
        html += QString("<a href=\"mailto:%1\">%2</a>")
                    .arg(address, separator == " mailto:" && i > 0 ? "mailto:" + address : address);
    }
    html += "</p>\n";
    QCOMPARE(MarkdownTools::toHtml(markdown), html);
}

void TestMarkdownTools::rawHtmlIsDefused()
{
    const QString markdown = "<script>alert(1)</script>\n\nx <iframe src=\"a\"></iframe> <b>bold</b>";
    // Kept raw HTML still passes the tag filter.
    const QString kept =
        MarkdownTools::toHtml(markdown, MarkdownTools::Flavor::standard, MarkdownTools::RawHtml::kept);
    QVERIFY(!kept.contains("<script"));
    QVERIFY(!kept.contains("<iframe"));
    // The tag filter replaces just the opening angle bracket, so the closing one stays as it is.
    // The default mode below escapes both.
    QVERIFY(kept.contains("&lt;script>"));
    QVERIFY(kept.contains("<b>bold</b>"));
    const QString safe = MarkdownTools::toHtml(markdown);
    // The default mode escapes raw tags that the filter lets through, so even the b element is
    // shown as text.
    QVERIFY2(!safe.contains("<script") && !safe.contains("<iframe") && !safe.contains("<b>"),
             qPrintable(safe));
    QVERIFY2(safe.contains("&lt;b&gt;bold&lt;/b&gt;"), qPrintable(safe));
}

void TestMarkdownTools::safeHtml_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("safe");    // the whole default output
    QTest::addColumn<QString>("keptHas"); // what RawHtml::kept writes instead

    QTest::newRow("img onerror") << "<img src=x onerror=alert(1)>"
                                 << "<p>&lt;img src=x onerror=alert(1)&gt;</p>\n"
                                 << "<img src=x onerror=alert(1)>";
    QTest::newRow("svg onload") << "x <svg onload=alert(1)></svg>"
                                << "<p>x &lt;svg onload=alert(1)&gt;&lt;/svg&gt;</p>\n"
                                << "<svg onload=alert(1)></svg>";
    QTest::newRow("object") << "<object data=\"x.swf\"></object>"
                            << "<p>&lt;object data=&quot;x.swf&quot;&gt;&lt;/object&gt;</p>\n"
                            << "<object data=\"x.swf\"></object>";
    QTest::newRow("embed") << "a <embed src=x> b"
                           << "<p>a &lt;embed src=x&gt; b</p>\n"
                           << "<embed src=x>";
    QTest::newRow("meta refresh")
        << "<meta http-equiv=\"refresh\" content=\"0;url=https://x\">"
        << "<p>&lt;meta http-equiv=&quot;refresh&quot; content=&quot;0;url=https://x&quot;&gt;</p>\n"
        << "<meta http-equiv=\"refresh\"";
    // As escaped text the block becomes a paragraph, so the line breaks of the source are written
    // as br elements.
    QTest::newRow("onclick attribute")
        << "<div onclick=\"alert(1)\">\nhi\n</div>"
        << "<p>&lt;div onclick=&quot;alert(1)&quot;&gt;<br />\nhi<br />\n&lt;/div&gt;</p>\n"
        << "<div onclick=\"alert(1)\">";
    // A refused scheme costs the link but not its label, which stays as text.
    QTest::newRow("javascript link") << "[x](javascript:alert(1))"
                                     << "<p>x</p>\n"
                                     << "<a href=\"javascript:alert(1)\">x</a>";
    // Schemes are case-insensitive, so capitals must be refused too. The emphasis inside the label
    // survives the removal of the link.
    QTest::newRow("javascript link in capitals") << "[*x*](JavaScript:alert(1) \"t\")"
                                                 << "<p><em>x</em></p>\n"
                                                 << "href=\"JavaScript:alert(1)\"";
    // URL parsers drop tabs, so a scheme split by one still reads as javascript. The kept column
    // asks just for a link, leaving the form of the escaped address open.
    QTest::newRow("javascript with a tab in its scheme") << "[x](<java\tscript:alert(1)>)"
                                                         << "<p>x</p>\n"
                                                         << "<a href=";
    // An autolink's label is its address, so the address remains as text.
    QTest::newRow("javascript autolink") << "<javascript:alert(1)>"
                                         << "<p>javascript:alert(1)</p>\n"
                                         << "<a href=\"javascript:alert(1)\">";
    QTest::newRow("vbscript link") << "[x](vbscript:msgbox)"
                                   << "<p>x</p>\n"
                                   << "href=\"vbscript:msgbox\"";
    // A data: address is refused for this HTML link but accepted for the PNG image below, so the
    // scheme alone does not decide.
    QTest::newRow("data link") << "[x](data:text/html;base64,PHNjcmlwdD4=)"
                               << "<p>x</p>\n"
                               << "href=\"data:text/html;base64,PHNjcmlwdD4=\"";
    QTest::newRow("data image stays") << "![i](data:image/png;base64,AAAA)"
                                      << "<p><img src=\"data:image/png;base64,AAAA\" alt=\"i\" /></p>\n"
                                      << "<img src=\"data:image/png;base64,AAAA\"";
    // A refused image address leaves the element with an empty src, unlike a link, which is
    // removed.
    QTest::newRow("javascript image") << "![i](javascript:alert(1))"
                                      << "<p><img src=\"\" alt=\"i\" /></p>\n"
                                      << "<img src=\"javascript:alert(1)\"";
    QTest::newRow("web link stays") << "[x](https://example.com/a?b=1)"
                                    << "<p><a href=\"https://example.com/a?b=1\">x</a></p>\n"
                                    << "<a href=\"https://example.com/a?b=1\">x</a>";
    // Both modes give the same id, so links to a heading do not depend on how raw HTML is treated.
    QTest::newRow("html in a heading") << "# Hi <b>x</b>"
                                       << "<h1 id=\"hi-x\">Hi &lt;b&gt;x&lt;/b&gt;</h1>\n"
                                       << "<h1 id=\"hi-x\">Hi <b>x</b></h1>";
    QTest::newRow("code keeps its text") << "`<img onerror=x>`"
                                         << "<p><code>&lt;img onerror=x&gt;</code></p>\n"
                                         << "<code>&lt;img onerror=x&gt;</code>";
}

void TestMarkdownTools::safeHtml()
{
    QFETCH(QString, markdown);
    QFETCH(QString, safe);
    QFETCH(QString, keptHas);
    // Comparing whole output catches stray attributes or tags that a search for a fragment would
    // miss. The second check shows what the same source gives when raw HTML is kept, so the row
    // cannot pass merely because the input was never parsed as intended.
    QCOMPARE(MarkdownTools::toHtml(markdown), safe);
    const QString kept =
        MarkdownTools::toHtml(markdown, MarkdownTools::Flavor::standard, MarkdownTools::RawHtml::kept);
    QVERIFY2(kept.contains(keptHas), qPrintable(kept));
}

void TestMarkdownTools::empty()
{
    // QCOMPARE treats a null and an empty QString as equal, so this asks for no output at all, not
    // even an empty paragraph.
    QCOMPARE(MarkdownTools::toHtml(QString()), QString());
    QCOMPARE(MarkdownTools::toHtml(QString(), MarkdownTools::Flavor::preview), QString());
}

void TestMarkdownTools::deepNestingRenders()
{
    // A renderer that recursed once per level could run out of stack at this depth.
    const QString quotes = QString(">").repeated(10000) + " deep";
    const QString html = MarkdownTools::toHtml(quotes, MarkdownTools::Flavor::preview);
    QVERIFY(html.contains("deep"));
    // Only the outer levels become frames, the next ones stay plain quotes
    // and the rest is flattened so that a rich-text view can lay it out.
    QCOMPARE(html.count("<table class=\"frame quote\""), 6);
    // 6 frames and 10 plain quotes add up to 16 levels, the same limit the nested lists show
    // below.
    QCOMPARE(html.count("<blockquote>"), 10);
    // The standard flavour has no such limit and writes all 10000 levels.
    QCOMPARE(MarkdownTools::toHtml(quotes).count("<blockquote>"), 10000);

    const QString lists = QString("- ").repeated(5000) + "x";
    QVERIFY(MarkdownTools::toHtml(lists).contains("x"));
    const QString previewLists = MarkdownTools::toHtml(lists, MarkdownTools::Flavor::preview);
    QVERIFY(previewLists.contains("x"));
    QCOMPARE(previewLists.count("<ul>"), 16);
}

void TestMarkdownTools::headingSlugs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("slug");
    QTest::newRow("spaces") << "Release notes"
                            << "release-notes";
    QTest::newRow("punctuation dropped") << "What's inside?"
                                         << "whats-inside";
    // The hyphen is kept and the space on either side adds one more, which makes three in a row.
    QTest::newRow("underscore and hyphen kept") << "snake_case - x"
                                                << "snake_case---x";
    QTest::newRow("non-ascii letters kept") << "Über Größe"
                                            << "über-größe";
    // Dropping the emoji leaves its two spaces, and the hyphens they become are not merged.
    QTest::newRow("emoji dropped") << "Ship \U0001F680 it"
                                   << "ship--it";
}

void TestMarkdownTools::headingSlugs()
{
    QFETCH(QString, text);
    QFETCH(QString, slug);
    QCOMPARE(MarkdownTools::headingSlug(text), slug);
}

void TestMarkdownTools::cssColors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex"); // empty: not a colour
    // Short forms double their digits: f, 8, 0 become ff, 88, 00, and missing alpha becomes ff.
    QTest::newRow("#rgb") << "#f80"
                          << "#ff8800ff";
    QTest::newRow("#rgba") << "#f808"
                           << "#ff880088";
    QTest::newRow("#rrggbb") << "#0969DA"
                             << "#0969daff";
    // Alpha is the last pair, as in CSS. QColor reads eight digits as #AARRGGBB, so passing the
    // text to it directly would mix up the channels.
    QTest::newRow("#rrggbbaa is RGBA order") << "#11223344"
                                             << "#11223344";
    QTest::newRow("five digits") << "#12345"
                                 << "";
    QTest::newRow("not hex") << "#ggg"
                             << "";
    QTest::newRow("rgb") << "rgb(255, 128, 0)"
                         << "#ff8000ff";
    // 50% of 255 is 127.5, rounded up to 128, or 80 in hex.
    QTest::newRow("rgb percent") << "rgb(100%, 0%, 50%)"
                                 << "#ff0080ff";
    QTest::newRow("rgba") << "rgba(0,0,0,0.5)"
                          << "#00000080";
    // 25% of 255 is 63.75, rounded to 64, or 40 in hex.
    QTest::newRow("space syntax") << "rgb(0 0 255 / 25%)"
                                  << "#0000ff40";
    QTest::newRow("hsl") << "hsl(0, 100%, 50%)"
                         << "#ff0000ff";
    // At full saturation and 25% lightness the blue channel is twice the lightness, 0.5, so 127.5
    // rounds to 128, or 80 in hex. The other channels are 0.
    QTest::newRow("hsla") << "hsla(240, 100%, 25%, 1)"
                          << "#000080ff";
    QTest::newRow("hsl needs percentages") << "hsl(0, 100, 50)"
                                           << "";
    QTest::newRow("wrong arity") << "rgb(1, 2)"
                                 << "";
    QTest::newRow("unknown function") << "lab(1, 2, 3)"
                                      << "";
    // Red is a CSS colour name, but names are not parsed; the accepted rows all use hex or
    // function notation.
    QTest::newRow("plain word") << "red"
                                << "";
}

void TestMarkdownTools::cssColors()
{
    QFETCH(QString, text);
    QFETCH(QString, hex);
    const std::optional<CssColor> color = CssColor::parse(text);
    // No colour maps to a null string, which equals the empty hex of the refused rows.
    QCOMPARE(color ? color->hex() : QString(), hex);
}

void TestMarkdownTools::shortcodeTable()
{
    // A lower bound lets the table grow without touching the test, yet catches one that is largely
    // missing.
    QVERIFY(emojiShortcodeCount() > 1800);
    // Names are passed without their colons.
    QCOMPARE(emojiForShortcode(u"smile"), QString("\U0001F604"));
    QCOMPARE(emojiForShortcode(u"-1"), QString("\U0001F44E"));
    QCOMPARE(emojiForShortcode(u"zzz"), QString("\U0001F4A4"));
    // This emoji needs two code points: U+FE0F asks for the emoji form of a character that can
    // also be shown as text.
    QCOMPARE(emojiForShortcode(u"a"), QString("\U0001F170\uFE0F"));
    // Unknown and empty names give an empty string, which lets a caller tell them from a hit.
    QVERIFY(emojiForShortcode(u"no_such_code").isEmpty());
    QVERIFY(emojiForShortcode(u"").isEmpty());
}

QTEST_APPLESS_MAIN(TestMarkdownTools)
#include "tst_markdowntools.moc"
