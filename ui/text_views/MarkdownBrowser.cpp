/*
 * Shows Markdown as rich text without holding the window on long input. setMarkdown and restyle
 * both end in render: a text shorter than piecewiseFrom is set directly, a longer one is converted
 * on a worker, and showPieces then swaps in an empty document that layOutPieces fills as the view
 * scrolls. m_generation ties a conversion to the render that started it, and m_keepScroll carries
 * the old scroll position until enough text is laid out to return to it. Resources and clicked
 * links pass through loadResource and openLink, which refuse what they do not know.
 */
#include "ui/text_views/MarkdownBrowser.h"

#include "app/theme/Palette.h"
#include "core/text_tools/MarkdownTools.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeStyle.h"
#include "ui/text_views/MarkdownPieces.h"
#include "ui/text_views/MarkdownStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTimer>
#include <QtConcurrent>

#include <QDesktopServices>
#include <QImage>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextDocument>

namespace dexaro {
namespace {

// One opener shared by the whole process, not one per browser; while it is empty, openLink uses
// the system's.
MarkdownBrowser::UrlOpener &urlOpener()
{
    static MarkdownBrowser::UrlOpener opener;
    return opener;
}

// hex holds RRGGBBAA while QRgb wants AARRGGBB, so the last byte moves to the front: FF000080
// becomes 80FF0000, a half-transparent red. Six digits would be misread, with the blue byte taken
// as alpha.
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
    // Coordinates stay in a 12 by 12 square whatever the scale; the half-unit inset keeps the
    // 1-wide border inside it.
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

// Only base64 data is decoded; an address without it, or bytes that are no image, give a null
// image.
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
    // Clicks must only emit anchorClicked, so that openLink decides what happens.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(16);
    connect(this, &QTextBrowser::anchorClicked, this, &MarkdownBrowser::openLink);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_replacing)
            layOutPieces();
    });
    MarkdownTools::toHtml(QString()); // registers the renderer's extensions on this thread first
    kitstyle::followTheme(this, [this] { restyle(); });
}

MarkdownBrowser::~MarkdownBrowser()
{
    ++m_generation; // a conversion still running is dropped
}

bool MarkdownBrowser::isSettled() const
{
    return !m_converting && !(m_nextPiece < m_pieces.size() && needsMoreContent());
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
    // Takes effect on HTML loaded afterwards, hence the render that follows.
    document()->setDefaultStyleSheet(markdownStyleSheet(palette, bodySize, codeFont(this).family()));
    render();
}

void MarkdownBrowser::render()
{
    const quint64 generation = ++m_generation;
    QScrollBar *bar = verticalScrollBar();
    // A position still waiting to be restored is kept, since the bar may not have reached it again
    // yet.
    if (m_keepScroll < 0)
        m_keepScroll = bar->value();
    if (m_converting) {
        m_converting->deleteLater(); // its result is ignored by the generation check
        m_converting = nullptr;
    }
    if (m_markdown.size() < piecewiseFrom) {
        if (!m_pieces.isEmpty())
            replaceDocument(); // the long text's document goes without holding the window
        // Cleared before setHtml: a scroll change there calls layOutPieces, which would otherwise
        // append old pieces.
        m_pieces.clear();
        m_nextPiece = 0;
        const int position = m_keepScroll;
        m_keepScroll = -1;
        setHtml(previewHtml(m_markdown));
        bar->setValue(position);
        return;
    }
    m_converting = new QFutureWatcher<QStringList>(this);
    QFutureWatcher<QStringList> *watcher = m_converting;
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // An outdated conversion must leave m_converting alone, as it may already point to a newer
        // one.
        if (generation != m_generation)
            return;
        m_converting = nullptr;
        showPieces(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([markdown = m_markdown] { return previewPieces(markdown); }));
}

void MarkdownBrowser::showPieces(const QStringList &pieces)
{
    m_pieces = pieces;
    m_nextPiece = 0;
    replaceDocument();
    layOutPieces();
}

// Tearing down the document of a long text takes as long as building it, so
// an empty document takes its place and the old one is freed on a worker.
void MarkdownBrowser::replaceDocument()
{
    QTextDocument *old = document();
    auto *fresh = new QTextDocument(this);
    fresh->setDocumentMargin(old->documentMargin());
    fresh->setDefaultStyleSheet(old->defaultStyleSheet());
    fresh->setDefaultFont(old->defaultFont());
    old->setParent(nullptr); // or setDocument would delete it here
    m_replacing = true;
    setDocument(fresh);
    m_replacing = false;
    // Must happen on the object's own thread and after the parent is gone; without a thread it
    // receives no events while the worker deletes it.
    old->moveToThread(nullptr);
    (void)QtConcurrent::run([old] { delete old; });
}

bool MarkdownBrowser::needsMoreContent() const
{
    const double shown = document()->documentLayout()->documentSize().height();
    // With the bar at 1000, no kept position and a viewport 600 high this is 1000 + 1200 = 2200,
    // so a document of 2000 gets more. A kept position counts too, or the text might never grow
    // far enough to restore it.
    const int wanted = qMax(verticalScrollBar()->value(), m_keepScroll) + 2 * qMax(viewport()->height(), 400);
    return shown < wanted;
}

// Appends pieces until the view (and a screen below it) is filled, for at
// most a slice of time; the rest follows in later turns of the event loop.
void MarkdownBrowser::layOutPieces()
{
    if (m_layingOut)
        return; // the scroll bar moved by this very call; its own loop covers it
    m_layoutQueued = false;
    if (m_nextPiece >= m_pieces.size())
        return;
    const QScopedValueRollback busy(m_layingOut, true);
    QElapsedTimer clock;
    clock.start();
    QScrollBar *bar = verticalScrollBar();
    const int position = bar->value();
    QTextCursor cursor(document());
    // The clock is read between pieces, so one piece can run past the 16 ms.
    while (m_nextPiece < m_pieces.size() && needsMoreContent() && clock.elapsed() < 16) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertHtml(m_pieces.at(m_nextPiece++));
    }
    // Restored once the bar can reach it, or when no pieces are left. With 5000 kept and a maximum
    // of 3000 it waits for more pieces; if the new text ends there, setValue stops at 3000.
    if (m_keepScroll >= 0 && (m_keepScroll <= bar->maximum() || m_nextPiece >= m_pieces.size())) {
        bar->setValue(m_keepScroll);
        m_keepScroll = -1;
    } else {
        bar->setValue(position);
    }
    if (m_nextPiece < m_pieces.size() && needsMoreContent() && !m_layoutQueued) {
        m_layoutQueued = true;
        QTimer::singleShot(0, this, [this] { layOutPieces(); });
    }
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
    // Applies to a bare "#name"; with a path before the fragment the link goes on to
    // isOpenableLink and is refused as relative.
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
