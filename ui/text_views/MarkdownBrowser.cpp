#include "ui/text_views/MarkdownBrowser.h"

#include "app/theme/Palette.h"
#include "core/text_tools/MarkdownTools.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeStyle.h"
#include "ui/text_views/MarkdownStyle.h"

#include <QDesktopServices>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

namespace dexaro {
namespace {

MarkdownBrowser::UrlOpener &urlOpener()
{
    static MarkdownBrowser::UrlOpener opener;
    return opener;
}

QImage swatchImage(const QString &hex, qreal scale)
{
    const QColor color =
        QColor::fromRgba(hex.toUInt(nullptr, 16) >> 8 | (hex.toUInt(nullptr, 16) & 0xFF) << 24);
    const int size = qRound(12 * scale);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, 11, 11);
    // A checkerboard shows through translucent colours.
    if (color.alpha() < 255) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 3, 3);
        painter.setBrush(QColor(0xCC, 0xCC, 0xCC));
        painter.drawRect(QRectF(0.5, 0.5, 5.5, 5.5));
        painter.drawRect(QRectF(6, 6, 5.5, 5.5));
    }
    painter.setPen(QPen(Palette::current().border, 1));
    painter.setBrush(color);
    painter.drawRoundedRect(box, 3, 3);
    return image;
}

QImage dataImage(const QUrl &url)
{
    const QString text = url.toString();
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0 || !text.left(comma).endsWith(QLatin1String(";base64")))
        return {};
    return QImage::fromData(QByteArray::fromBase64(text.mid(comma + 1).toLatin1()));
}

} // namespace

bool isOpenableLink(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

MarkdownBrowser::MarkdownBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(16);
    connect(this, &QTextBrowser::anchorClicked, this, &MarkdownBrowser::openLink);
    kitstyle::followTheme(this, [this] { restyle(); });
}

void MarkdownBrowser::setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

void MarkdownBrowser::setMarkdown(const QString &markdown)
{
    m_markdown = markdown;
    render();
}

void MarkdownBrowser::restyle()
{
    const Palette &palette = Palette::current();
    QPalette colours = this->palette();
    colours.setColor(QPalette::Base, markdownSurface(palette));
    colours.setColor(QPalette::Text, palette.text);
    colours.setColor(QPalette::Link, palette.accent);
    colours.setColor(QPalette::Highlight, palette.selection);
    colours.setColor(QPalette::HighlightedText, palette.text);
    setPalette(colours);
    const double bodySize = QFontInfo(font()).pixelSize();
    document()->setDefaultStyleSheet(markdownStyleSheet(palette, bodySize, codeFont(this).family()));
    render();
}

void MarkdownBrowser::render()
{
    QString html = MarkdownTools::toHtml(m_markdown, MarkdownTools::Flavor::preview);
    // GitHub tables get the grid look; framed quotes and code carry their own class.
    html.replace(QLatin1String("<table>\n"),
                 QLatin1String("<table class=\"grid\" cellspacing=\"0\" cellpadding=\"6\">\n"));
    // A rich-text view would show the code block's final line break as an empty line.
    html.replace(QLatin1String("\n</code></pre>"), QLatin1String("</code></pre>"));
    QScrollBar *bar = verticalScrollBar();
    const int position = bar->value();
    setHtml(html);
    bar->setValue(position);
}

QVariant MarkdownBrowser::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return {};
    if (name.scheme() == QLatin1String("swatch"))
        return swatchImage(name.path(), devicePixelRatioF());
    if (name.scheme() == QLatin1String("data"))
        return dataImage(name);
    return {}; // nothing is ever fetched
}

void MarkdownBrowser::openLink(const QUrl &url)
{
    if (url.isRelative() && url.hasFragment() && url.path().isEmpty()) {
        scrollToAnchor(url.fragment()); // footnotes and heading links stay inside the page
        return;
    }
    if (!isOpenableLink(url))
        return;
    if (urlOpener())
        urlOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace dexaro
