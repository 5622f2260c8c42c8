/*
 * Feeds the bytes from a drop zone through background conversions and redraws the page from a few
 * members. A new image or format calls convert() at once, while slider moves go through
 * m_qualityTimer first. convert() takes a new number from m_generation, and its finished handler
 * stores the outcome in m_converted or m_error if that number is still current. The slots and the
 * handler run on the UI thread, so these members need no lock. refresh() derives the widgets from
 * them and therefore comes after a change of state.
 */
#include "ui/image_views/ImageConverterView.h"

#include "core/image_tools/ImageTools.h"
#include "ui/image_views/ActionButton.h"
#include "ui/image_views/CapturedRun.h"
#include "ui/image_views/ImageDropZone.h"
#include "ui/image_views/ImagePreview.h"
#include "ui/image_views/WrappedRowsFit.h"
#include "ui/kit/Kit.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace dexaro {
namespace {

// The single grid cell is aligned to its centre, so the child keeps its size hint rather than
// being stretched over the page.
QWidget *centred(QWidget *child)
{
    auto *holder = new QWidget;
    auto *layout = new QGridLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child, 0, 0, Qt::AlignCenter);
    return holder;
}

} // namespace

ImageConverterView::ImageConverterView(QWidget *parent)
    : QWidget(parent)
    , m_formatChoice(Dropdown::of<ImageFormat>(
          image_formats::all(), [](const ImageFormat &f) { return image_formats::info(f).label; },
          ImageFormat::png, [this](const ImageFormat &f) { chooseFormat(f); }))
    , m_qualityGroup(new QWidget)
    , m_qualityLabel(new QLabel)
    , m_qualitySlider(new QSlider(Qt::Horizontal))
    , m_clear(new KitButton(QStringLiteral("Clear")))
    , m_save(new ActionButton(QStringLiteral("Save…"), ActionButton::Look::filled, glyph::save))
    , m_dropZone(new ImageDropZone)
    , m_convertedStack(new QStackedWidget)
    , m_emptyPage(new QWidget)
    , m_busyPage(centred(new SmallSpinner))
    , m_resultPage(new QWidget)
    , m_preview(new ImagePreview(false))
    , m_resultHint(new Hint)
    , m_banner(new StatusBanner)
{
    m_formatChoice->setObjectName(QStringLiteral("format"));
    m_qualitySlider->setObjectName(QStringLiteral("quality"));
    m_qualityLabel->setObjectName(QStringLiteral("qualityLabel"));
    m_clear->setObjectName(QStringLiteral("clear"));
    m_save->setObjectName(QStringLiteral("save"));
    m_preview->setObjectName(QStringLiteral("convertedPreview"));
    m_resultHint->setObjectName(QStringLiteral("convertedHint"));
    m_banner->setObjectName(QStringLiteral("error"));
    m_busyPage->setObjectName(QStringLiteral("busy"));

    m_qualitySlider->setRange(5, 100);
    m_qualitySlider->setSingleStep(1);
    m_qualitySlider->setPageStep(5);
    // Set before valueChanged is connected below, so building the page does not start the debounce
    // timer.
    m_qualitySlider->setValue(int(m_quality));
    auto *qualityRow = new QHBoxLayout(m_qualityGroup);
    qualityRow->setContentsMargins(0, 0, 0, 0);
    qualityRow->addWidget(m_qualityLabel);
    qualityRow->addWidget(m_qualitySlider, 1);
    m_qualityGroup->setFixedWidth(280);
    m_qualityLabel->setMinimumWidth(
        m_qualityLabel->fontMetrics().horizontalAdvance(QStringLiteral("Quality: 100%")));

    auto *controls = new ControlBar;
    controls->addControl(new QLabel(QStringLiteral("Convert to")));
    controls->addControl(m_formatChoice);
    controls->addControl(m_qualityGroup);
    controls->addControl(m_clear);
    controls->addControl(m_save);
    keepWrappedRowsVisible(controls);

    auto *original = new Pane(QStringLiteral("Original"));
    original->setBody(m_dropZone);

    auto *resultColumn = new QVBoxLayout(m_resultPage);
    resultColumn->setContentsMargins(0, 0, 0, 0);
    resultColumn->setSpacing(8);
    resultColumn->addWidget(m_preview, 1);
    resultColumn->addWidget(m_resultHint, 0, Qt::AlignHCenter);
    m_convertedStack->addWidget(m_emptyPage);
    m_convertedStack->addWidget(m_busyPage);
    m_convertedStack->addWidget(m_resultPage);
    auto *converted = new Pane(QStringLiteral("Converted"));
    converted->setBody(new OutlinedBox(m_convertedStack, 8, 12));

    auto *split = new AdaptiveSplit(original, converted);
    auto *readsHint = new Hint(QStringLiteral(
        "Reads PNG, JPEG, GIF, WebP, BMP, TIFF, ICO, TGA and PSD. WebP output is not supported."));
    readsHint->setWordWrap(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(controls);
    column->addWidget(split, 1);
    column->addWidget(m_banner);
    column->addWidget(readsHint);

    m_qualityTimer.setSingleShot(true);
    m_qualityTimer.setInterval(qualityDebounceMs);
    connect(&m_qualityTimer, &QTimer::timeout, this, &ImageConverterView::convert);
    connect(m_qualitySlider, &QSlider::valueChanged, this, &ImageConverterView::setQuality);
    connect(m_clear, &QAbstractButton::clicked, this, &ImageConverterView::clear);
    connect(m_save, &QAbstractButton::clicked, this, &ImageConverterView::save);
    connect(m_dropZone, &ImageDropZone::imageReceived, this, &ImageConverterView::receiveImage);
    // A file that could not be read leaves the current image and its result in place; just the
    // banner changes.
    connect(m_dropZone, &ImageDropZone::errorOccurred, this, [this](const QString &message) {
        m_error = message;
        refresh();
    });
    refresh();
}

void ImageConverterView::receiveImage(const QByteArray &bytes, const QString &fileName)
{
    m_source = bytes;
    m_baseName = files::baseName(fileName);
    // Without this the result of the previous image would stay beside the new original until the
    // conversion ends, since refresh() prefers an old result to the spinner.
    m_converted.reset();
    convert();
}

void ImageConverterView::chooseFormat(ImageFormat format)
{
    m_format = format;
    // The index is the position in image_formats::all(), the same list that filled the dropdown,
    // so the format has to be in it; indexOf() gives -1 otherwise.
    m_formatChoice->setCurrentIndex(int(image_formats::all().indexOf(format)));
    convert();
    // convert() returns before its own refresh() when there is no image, yet the quality controls
    // must still follow the format.
    refresh();
}

void ImageConverterView::setQuality(int quality)
{
    m_quality = quality;
    // Called from code, setQuality(40) with the slider at 85 moves the slider, whose signal calls
    // this method again with 40; the values now match and the recursion ends there.
    if (m_qualitySlider->value() != quality)
        m_qualitySlider->setValue(quality);
    m_qualityTimer.start(); // restarts: a drag converts once it pauses
    refresh();
}

void ImageConverterView::clear()
{
    // Makes the finished handlers of running conversions see an old number and return. They then
    // do not reach m_busy = false, which is why it is reset here.
    ++m_generation;
    m_qualityTimer.stop();
    m_error.reset();
    m_converted.reset();
    m_source.reset();
    m_busy = false;
    refresh();
}

void ImageConverterView::save()
{
    if (!m_converted)
        return;
    // Extension and MIME type come from the format of the bytes, not from the current choice: a
    // PNG result saved while JPEG is still converting is written as PNG.
    const ImageFormatInfo &info = image_formats::info(m_convertedFormat);
    m_error = files::saveBytes(this, *m_converted, info.extension, info.mimeType, m_baseName);
    refresh();
}

void ImageConverterView::convert()
{
    if (!m_source)
        return;
    // With conversion 4 running, a new format makes this 5; when 4 finishes it is dropped, and
    // m_busy stays true for 5.
    const int generation = ++m_generation;
    m_busy = true;
    refresh();

    const ConvertRequest request{*m_source, m_format, qRound(m_quality)};
    const ImageFormat format = m_format;
    // A child of the view, so it goes away with the view. The handler is connected before
    // setFuture() because a quick conversion could otherwise finish unnoticed.
    auto *watcher = new QFutureWatcher<Captured<QByteArray>>(this);
    connect(watcher, &QFutureWatcher<Captured<QByteArray>>::finished, this,
            [this, watcher, generation, format] {
                // Comes before the number check so that watchers of outdated conversions are
                // released too.
                watcher->deleteLater();
                if (generation != m_generation)
                    return;
                const Captured<QByteArray> outcome = watcher->result();
                if (outcome.value) {
                    m_converted = outcome.value;
                    m_convertedFormat = format;
                    m_error.reset();
                } else {
                    m_converted.reset();
                    m_error = outcome.error;
                }
                m_busy = false;
                refresh();
            });
    watcher->setFuture(runCaptured([request] { return ImageTools::convert(request); }));
}

void ImageConverterView::refresh()
{
    const ImageFormatInfo &info = image_formats::info(m_format);
    m_qualityGroup->setVisible(info.hasQuality);
    m_qualityLabel->setText(QStringLiteral("Quality: %1%").arg(qRound(m_quality)));
    m_clear->setEnabled(m_source.has_value());
    m_save->setEnabled(m_converted.has_value());

    m_dropZone->setImage(m_source.value_or(QByteArray()));
    m_dropZone->setSizeText(m_source ? byteCount(m_source->size()) : QString());

    // The spinner is for a conversion with nothing to show yet; after a change of format or
    // quality the last result stays until the new one arrives.
    if (m_busy && !m_converted) {
        m_convertedStack->setCurrentWidget(m_busyPage);
    } else if (m_converted) {
        m_preview->setBytes(*m_converted);
        m_resultHint->setText(image_formats::info(m_convertedFormat).label + QStringLiteral(" · ") +
                              byteCount(m_converted->size()));
        m_convertedStack->setCurrentWidget(m_resultPage);
    } else {
        m_convertedStack->setCurrentWidget(m_emptyPage);
    }

    m_banner->setVisible(m_error.has_value());
    if (m_error)
        m_banner->setMessage(*m_error);
}

static const ToolPageRegistration registration(Tool::imageConverter, [](QWidget *parent) {
    return new ImageConverterView(parent);
});

} // namespace dexaro
