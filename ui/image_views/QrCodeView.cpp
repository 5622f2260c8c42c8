/*
 * Renders text as a QR code in the background and offers the PNG for saving. Text edits and slider
 * moves wait for m_timer, whereas colours and the correction level call render() directly.
 * render() starts a worker run numbered by m_generation, and the handler of the newest run
 * replaces m_png and m_error together. refresh() picks the visible page from those two. save()
 * puts its failure into m_error as well, so a message beside an existing code means that saving
 * failed.
 */
#include "ui/image_views/QrCodeView.h"

#include "core/image_tools/ImageTools.h"
#include "ui/image_views/ActionButton.h"
#include "ui/image_views/CapturedRun.h"
#include "ui/image_views/ImagePreview.h"
#include "ui/image_views/SwatchRow.h"
#include "ui/kit/Kit.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace dexaro {
namespace {

// The slider counts steps, not pixels: value 32 stands for 32 x 8 = 256 pixels.
constexpr int sizeStep = 8;
constexpr int labelWidth = 100;

QWidget *labelledRow(QLabel *label, QWidget *control)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    label->setFixedWidth(labelWidth);
    layout->addWidget(label);
    layout->addWidget(control, 1);
    return row;
}

} // namespace

const QString QrCodeView::sampleAddress = QStringLiteral("https://dexaro.app");
// The first colour of each list is the one its SwatchRow starts with in the constructor.
const QList<quint32> QrCodeView::foregroundColours{0x000000, 0x1E3A8A, 0x14532D, 0x581C87, 0x991B1B};
const QList<quint32> QrCodeView::backgroundColours{0xFFFFFF, 0xF8FAFC, 0xFEF3C7, 0xE0F2FE, 0xFCE7F3};

QrCodeView::QrCodeView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(sampleAddress, this))
    , m_levels(Segmented::of<QrCorrection>(
          qr_corrections::all(), [](const QrCorrection &c) { return qr_corrections::label(c); },
          QrCorrection::medium, [this](const QrCorrection &c) { setCorrection(c); }))
    , m_sizeLabel(new QLabel)
    , m_sizeSlider(new QSlider(Qt::Horizontal))
    , m_foregroundRow(new SwatchRow(QStringLiteral("Foreground"), foregroundColours, 0x000000))
    , m_backgroundRow(new SwatchRow(QStringLiteral("Background"), backgroundColours, 0xFFFFFF))
    , m_result(new QStackedWidget)
    , m_nothing(new QWidget)
    , m_preview(new ImagePreview(true))
    , m_banner(new StatusBanner)
    , m_saveBanner(new StatusBanner)
    , m_save(new ActionButton(QStringLiteral("Save PNG…"), ActionButton::Look::filled, glyph::save))
{
    m_levels->setObjectName(QStringLiteral("correction"));
    m_sizeSlider->setObjectName(QStringLiteral("size"));
    m_sizeLabel->setObjectName(QStringLiteral("sizeLabel"));
    m_foregroundRow->setObjectName(QStringLiteral("foreground"));
    m_backgroundRow->setObjectName(QStringLiteral("background"));
    m_preview->setObjectName(QStringLiteral("preview"));
    m_banner->setObjectName(QStringLiteral("error"));
    m_saveBanner->setObjectName(QStringLiteral("saveError"));
    m_save->setObjectName(QStringLiteral("save"));

    // 128 to 2048 pixels in 240 steps of 8.
    m_sizeSlider->setRange(128 / sizeStep, 2048 / sizeStep);
    // Set before valueChanged is connected, so it neither calls setSize() nor starts the timer.
    m_sizeSlider->setValue(int(m_size) / sizeStep);
    // In steps as well, so a page moves the size by 8 x 8 = 64 pixels.
    m_sizeSlider->setPageStep(8);

    auto *left = new QWidget;
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(10);
    leftColumn->addWidget(new InputPane(QStringLiteral("Text or URL"), m_input, sampleAddress), 1);
    auto *levelsRow = new QWidget;
    auto *levelsLayout = new QHBoxLayout(levelsRow);
    levelsLayout->setContentsMargins(0, 0, 0, 0);
    auto *correctionLabel = new QLabel(QStringLiteral("Correction"));
    correctionLabel->setFixedWidth(labelWidth);
    levelsLayout->addWidget(correctionLabel);
    levelsLayout->addWidget(m_levels);
    levelsLayout->addStretch(1);
    leftColumn->addWidget(levelsRow);
    leftColumn->addWidget(labelledRow(m_sizeLabel, m_sizeSlider));
    leftColumn->addWidget(m_foregroundRow);
    leftColumn->addWidget(m_backgroundRow);

    auto *errorPage = new QWidget;
    auto *errorColumn = new QVBoxLayout(errorPage);
    errorColumn->addStretch(1);
    errorColumn->addWidget(m_banner);
    errorColumn->addStretch(1);
    m_result->addWidget(m_nothing);
    m_result->addWidget(m_preview);
    // Has to stay the third page, since refresh() selects it by index 2.
    m_result->addWidget(errorPage);

    auto *right = new QWidget;
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(12);
    rightColumn->addWidget(m_result, 1);
    rightColumn->addWidget(m_save, 0, Qt::AlignHCenter);
    rightColumn->addWidget(m_saveBanner);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AdaptiveSplit(left, right), 1);

    m_timer.setSingleShot(true);
    m_timer.setInterval(debounceMs);
    connect(&m_timer, &QTimer::timeout, this, &QrCodeView::render);
    connect(m_input, &TextController::textChanged, this, &QrCodeView::schedule);
    connect(m_sizeSlider, &QSlider::valueChanged, this, [this](int steps) { setSize(steps * sizeStep); });
    connect(m_foregroundRow, &SwatchRow::chosen, this, &QrCodeView::setForeground);
    connect(m_backgroundRow, &SwatchRow::chosen, this, &QrCodeView::setBackground);
    connect(m_save, &QAbstractButton::clicked, this, &QrCodeView::save);
    // Fills in the size label and disables saving before the first code exists.
    refresh();
    // Called directly so that the code for the sample text does not wait for the timer.
    render();
}

QMap<QString, SavableField> QrCodeView::savableFields()
{
    // Just the text is offered here; size, colours and correction level are not.
    return {{QStringLiteral("input"), m_input->savable()}};
}

void QrCodeView::setCorrection(QrCorrection correction)
{
    m_correction = correction;
    // The index is the position in qr_corrections::all(), which also filled the control, so both
    // depend on the order of that list.
    m_levels->setCurrentIndex(int(qr_corrections::all().indexOf(correction)));
    render();
}

void QrCodeView::setSize(int size)
{
    // setSize(4000) is cut to 2048 and moves the slider to 256. Its signal calls this method again
    // with 256 x 8 = 2048, the slider now matches, and the recursion ends.
    m_size = qBound(128, size, 2048);
    if (m_sizeSlider->value() != int(m_size) / sizeStep)
        m_sizeSlider->setValue(int(m_size) / sizeStep);
    refresh();
    schedule();
}

void QrCodeView::setForeground(quint32 colour)
{
    m_foreground = colour;
    m_foregroundRow->setSelected(colour);
    render();
}

void QrCodeView::setBackground(quint32 colour)
{
    m_background = colour;
    m_backgroundRow->setSelected(colour);
    render();
}

void QrCodeView::schedule()
{
    // Restarts a running timer, so quick typing gives one render after the last key.
    m_timer.start();
}

void QrCodeView::render()
{
    // A direct call already takes the latest text and size, so a pending timeout would draw the
    // same code twice.
    m_timer.stop();
    const int generation = ++m_generation;
    // The text goes as a snapshot and is flattened on the worker, never here.
    const TextSnapshot input = m_input->document()->snapshot();
    // The text stays empty here and is filled in on the worker, in its own copy of the options.
    const QrRequest options{QString(), m_correction, qRound(m_size), m_foreground, m_background};
    // Connected before setFuture() so that a quick run cannot finish unnoticed; as a child of the
    // view it is deleted with it.
    auto *watcher = new QFutureWatcher<Captured<QByteArray>>(this);
    connect(watcher, &QFutureWatcher<Captured<QByteArray>>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        const Captured<QByteArray> outcome = watcher->result();
        // One of the two is set and the other emptied, so a failed run removes the old code and a
        // good one clears an earlier save error. Until then the old code stays on screen.
        m_png = outcome.value;
        m_error = outcome.value ? std::nullopt : std::optional<QString>(outcome.error);
        refresh();
    });
    watcher->setFuture(runCaptured([input, options] {
        QrRequest request = options;
        request.text = input.toString();
        return ImageTools::qrCode(request);
    }));
}

void QrCodeView::save()
{
    if (!m_png)
        return;
    const std::optional<QString> failure = files::saveBytes(
        this, *m_png, QStringLiteral("png"), QStringLiteral("image/png"), QStringLiteral("qr-code"));
    if (failure)
        m_error = failure;
    refresh();
}

void QrCodeView::refresh()
{
    m_sizeLabel->setText(QStringLiteral("Size: %1 px").arg(qRound(m_size)));
    m_save->setEnabled(m_png.has_value());
    // A code takes precedence over an error, so a failed save does not hide the code it could not
    // write.
    if (m_png) {
        m_preview->setBytes(*m_png);
        m_result->setCurrentWidget(m_preview);
    } else if (m_error) {
        m_banner->setMessage(*m_error);
        m_result->setCurrentIndex(2);
    } else {
        m_result->setCurrentWidget(m_nothing);
    }
    // With a code on screen, a failed save is reported under the button.
    m_saveBanner->setVisible(m_png && m_error);
    if (m_png && m_error)
        m_saveBanner->setMessage(*m_error);
}

static const ToolPageRegistration registration(Tool::qr,
                                               [](QWidget *parent) { return new QrCodeView(parent); });

} // namespace dexaro
