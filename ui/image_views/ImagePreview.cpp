/*
 * Keeps three stages of one image: the encoded bytes, the decoded picture and a pixmap scaled for
 * the current widget size. setBytes() decodes on a worker and passes the picture to show(), which
 * has rescale() build the pixmap that paintEvent() draws. A resize or a change of mode starts at
 * rescale(), so nothing is decoded again. m_generation lets a newer setBytes() outdate a decoding
 * still running.
 */
#include "ui/image_views/ImagePreview.h"

#include "core/image_tools/ImageTools.h"
#include "ui/kit/components/Hint.h"

#include <QFutureWatcher>
#include <QPainter>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace dexaro {

ImagePreview::ImagePreview(bool pixelated, QWidget *parent)
    : QWidget(parent)
    , m_pixelated(pixelated)
    , m_fallback(new Hint(QStringLiteral("No preview available for this format on this platform.")))
{
    m_fallback->setObjectName(QStringLiteral("previewFallback"));
    m_fallback->setAlignment(Qt::AlignCenter);
    m_fallback->setWordWrap(true);
    m_fallback->hide();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_fallback);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(48, 48);
}

void ImagePreview::setBytes(const QByteArray &bytes)
{
    // Pages call this from their refresh with unchanged bytes; decoding is skipped if it is
    // running, has given a picture or has failed.
    if (bytes == m_bytes && (m_loading || !m_picture.isNull() || showsFallback()))
        return;
    m_bytes = bytes;
    const int generation = ++m_generation;
    if (bytes.isEmpty()) {
        // The handler of a decoding still running will return early, so the flag is cleared here.
        m_loading = false;
        show(QImage());
        m_fallback->hide();
        emit loaded();
        return;
    }
    m_loading = true;
    const int side = m_pixelated ? largestPixelatedSide : largestSide;
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        m_loading = false;
        const QImage picture = watcher->result();
        show(picture);
        m_fallback->setVisible(picture.isNull());
        emit loaded();
    });
    watcher->setFuture(QtConcurrent::run([bytes, side] {
        try {
            return ImageTools::previewImage(bytes, side);
        } catch (...) {
            return QImage(); // shown as the fallback hint
        }
    }));
}

void ImagePreview::setPixelated(bool pixelated)
{
    if (m_pixelated == pixelated)
        return;
    m_pixelated = pixelated;
    rescale();
}

bool ImagePreview::showsFallback() const
{
    // isVisible() would also be false while the preview sits on a hidden page.
    return !m_fallback->isHidden();
}

void ImagePreview::show(const QImage &picture)
{
    m_picture = picture;
    rescale();
}

void ImagePreview::rescale()
{
    m_scaled = QPixmap();
    if (!m_picture.isNull() && width() > 0 && height() > 0) {
        const qreal ratio = devicePixelRatioF();
        // The target is in device pixels: a 1000x500 picture in a 240x180 widget at ratio 2 gets a
        // 480x360 box and becomes 480x240, drawn as 240x120 with 30 above and below.
        const QSize target = m_picture.size().scaled(size() * ratio, Qt::KeepAspectRatio);
        // A very thin picture can round down to nothing: 2000x1 in a 100x100 box gives 100x0.
        if (!target.isEmpty()) {
            const Qt::TransformationMode mode =
                m_pixelated ? Qt::FastTransformation : Qt::SmoothTransformation;
            m_scaled = QPixmap::fromImage(m_picture.scaled(target, Qt::IgnoreAspectRatio, mode));
            m_scaled.setDevicePixelRatio(ratio);
        }
    }
    update();
}

void ImagePreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rescale();
}

void ImagePreview::paintEvent(QPaintEvent *)
{
    if (m_scaled.isNull())
        return;
    QPainter painter(this);
    const QSizeF shown = m_scaled.deviceIndependentSize();
    const QPointF origin((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    painter.drawPixmap(origin, m_scaled);
}

} // namespace dexaro
