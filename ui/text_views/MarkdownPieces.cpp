#include "ui/text_views/MarkdownPieces.h"

#include "core/text_tools/MarkdownTools.h"

namespace dexaro {
namespace {

constexpr qsizetype pieceSize = 4 * 1024; // UTF-16 units of HTML
constexpr int rowsPerTable = 12;

void adaptForRichText(QString &html)
{
    // GitHub tables get the grid look; framed quotes and code carry their own class.
    html.replace(QLatin1String("<table>\n"),
                 QLatin1String("<table class=\"grid\" cellspacing=\"0\" cellpadding=\"6\">\n"));
    // A rich-text view would show the code block's final line break as an empty line.
    html.replace(QLatin1String("\n</code></pre>"), QLatin1String("</code></pre>"));
}

// A table of the renderer's shape ("<table ...>", "<thead>", rows ending in
// "</tr>\n", "</tbody>", "</table>") as tables of at most rowsPerTable rows.
// A cell's own text cannot hold "</tr>" and a line break, so the cuts fall
// between rows.
QStringList splitTable(const QString &table)
{
    const qsizetype tagEnd = table.indexOf(QLatin1Char('>')) + 1;
    const QString openTag = table.left(tagEnd);
    const QLatin1String rowEnd("</tr>\n");
    QStringList parts;
    qsizetype start = tagEnd;
    qsizetype at = start;
    int rows = 0;
    while ((at = table.indexOf(rowEnd, at)) >= 0) {
        at += rowEnd.size();
        if (++rows < rowsPerTable)
            continue;
        QString part = table.mid(start, at - start);
        const bool inBody = part.contains(QLatin1String("<tbody>")) || !parts.isEmpty();
        parts.append(openTag + (parts.isEmpty() ? QString() : QStringLiteral("\n<tbody>")) + part +
                     (inBody ? QStringLiteral("</tbody>\n") : QString()) + QStringLiteral("</table>\n"));
        start = at;
        rows = 0;
    }
    QString rest = table.mid(start);
    if (parts.isEmpty())
        return {table};
    if (rest.startsWith(QLatin1String("</tbody>")))
        return parts; // the last part already closes the table
    parts.append(openTag + QStringLiteral("\n<tbody>") + rest);
    return parts;
}

} // namespace

QString previewHtml(const QString &markdown)
{
    QString html = MarkdownTools::toHtml(markdown, MarkdownTools::Flavor::preview);
    adaptForRichText(html);
    return html;
}

QStringList previewPieces(const QString &markdown)
{
    QString html = MarkdownTools::toHtml(markdown, MarkdownTools::Flavor::previewInPieces);
    adaptForRichText(html);
    QStringList pieces;
    QString current;
    auto add = [&](const QString &block) {
        if (!current.isEmpty() && current.size() + block.size() > pieceSize) {
            pieces.append(current);
            current.clear();
        }
        current += block;
    };
    for (const QString &block : html.split(MarkdownTools::pieceMarker())) {
        if (block.startsWith(QLatin1String("<table class=\"grid\""))) {
            for (const QString &part : splitTable(block))
                add(part);
        } else {
            add(block);
        }
    }
    if (!current.isEmpty())
        pieces.append(current);
    return pieces;
}

} // namespace dexaro
