/*
 * Converts text to compressed Base64 and back as the user types, and passes the same options on to
 * a panel for whole files. The controls write m_compress, m_formatValue and m_levelValue and then
 * call optionsChanged(), which relabels the panes, updates the file panel and gives m_live a new
 * function. Results come back through showResult(), which is also called directly after an option
 * change. m_live has to exist before optionsChanged() first runs, so the constructor calls it
 * last.
 */
#include "ui/convert_views/GzipView.h"

#include "ui/convert_views/GzipFilePanel.h"
#include "ui/kit/Kit.h"

#include <QVBoxLayout>

namespace dexaro {

namespace {

// The dropdown offers the formats in the order of compressionFormats(), so a format added to that
// table appears here without further change.
QList<CompressionFormat> formatValues()
{
    QList<CompressionFormat> values;
    for (const CompressionFormatInfo &info : compressionFormats())
        values.append(info.value);
    return values;
}

} // namespace

QString GzipView::sampleText()
{
    return QStringLiteral("Dexaro compresses text with gzip, zlib or raw deflate. "
                          "Repeated text compresses well: la la la la la la la la la la la la la la.");
}

GzipView::GzipView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    m_inputPane = new InputPane(QStringLiteral("Text"), m_input, sampleText(), this);
    m_outputPane = new OutputPane(QStringLiteral("Base64"), this);

    auto *controls = new ControlBar(this);
    m_direction = Segmented::of<bool>(
        {true, false},
        [](const bool &compress) {
            return compress ? QStringLiteral("Compress") : QStringLiteral("Decompress");
        },
        m_compress,
        [this](const bool &compress) {
            m_compress = compress;
            optionsChanged();
        },
        this);
    m_direction->setObjectName(QStringLiteral("directionChoice"));
    m_format = Dropdown::of<CompressionFormat>(
        formatValues(), [](const CompressionFormat &format) { return compressionFormatInfo(format).label; },
        m_formatValue,
        [this](const CompressionFormat &format) {
            m_formatValue = format;
            optionsChanged();
        },
        this);
    m_format->setObjectName(QStringLiteral("formatChoice"));
    m_format->setAccessibleName(QStringLiteral("Format"));
    m_levelLabel = new Hint(QStringLiteral("Level"), this);
    m_level = Dropdown::of<int>(
        {1, 2, 3, 4, 5, 6, 7, 8, 9}, [](const int &level) { return QString::number(level); }, m_levelValue,
        [this](const int &level) {
            m_levelValue = level;
            optionsChanged();
        },
        this);
    m_level->setObjectName(QStringLiteral("levelChoice"));
    m_level->setAccessibleName(QStringLiteral("Compression level"));
    m_sizes = new Hint(QString(), this);
    m_sizes->setObjectName(QStringLiteral("sizes"));
    m_sizes->setWordWrap(false);
    controls->addControl(m_direction);
    controls->addControl(m_format);
    controls->addControl(m_levelLabel);
    controls->addControl(m_level);
    controls->addControl(m_sizes);

    m_error = new StatusBanner(QString(), true, this);
    m_error->setObjectName(QStringLiteral("errorBanner"));
    m_error->setVisible(false);

    m_files = new GzipFilePanel(this);
    auto *dropTarget = new FileDropTarget(this);
    // A drop may bring several files, but the panel handles one at a time, so the first is taken
    // and the rest are ignored.
    connect(dropTarget, &FileDropTarget::dropped, this, [this](const QStringList &paths) {
        if (!paths.isEmpty())
            m_files->processFile(paths.constFirst());
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(controls);
    layout->addWidget(new AdaptiveSplit(m_inputPane, m_outputPane, this), 1);
    layout->addWidget(m_error);
    layout->addWidget(m_files);

    // This function matches the members' default options and is replaced by the optionsChanged()
    // call below, which builds it from the current choices.
    m_live = new LiveCompute<CompressedText>(
        LiveComputeBase::Sources{m_input},
        [](const QStringList &inputs) {
            return CompressionStreams::compressText(inputs.value(0), CompressionFormat::gzip, 6);
        },
        this);
    connect(m_live, &LiveComputeBase::resultChanged, this, &GzipView::showResult);
    optionsChanged();
}

// Brings everything that depends on direction, format or level into line with the members. The
// level matters only for compressing, so its label and dropdown are hidden otherwise, though the
// chosen level is kept.
void GzipView::optionsChanged()
{
    const bool compress = m_compress;
    const CompressionFormat format = m_formatValue;
    const int level = m_levelValue;
    m_levelLabel->setVisible(compress);
    m_level->setVisible(compress);
    m_inputPane->setTitle(compress ? QStringLiteral("Text") : QStringLiteral("Base64"));
    m_outputPane->setTitle(compress ? QStringLiteral("Base64") : QStringLiteral("Text"));
    // When decompressing, the sample is compressed here with the chosen format, so that it can be
    // decoded with that same choice.
    m_inputPane->setSample(compress ? sampleText()
                                    : CompressionStreams::compressText(sampleText(), format, level).text);
    m_files->setOptions(compress, format, level);
    // The function captures copies instead of reading the members, so a computation keeps the
    // options it was given. The list after it repeats the captured values, since stored functions
    // cannot be compared with each other; a new option belongs in both.
    m_live->setCompute(
        [compress, format, level](const QStringList &inputs) {
            return compress ? CompressionStreams::compressText(inputs.value(0), format, level)
                            : CompressionStreams::decompressText(inputs.value(0), format);
        },
        {compress, int(format), level});
    showResult();
}

// While a computation is busy the previous text, sizes and error stay in place. Once it ends
// without a value, the output and the sizes line are emptied.
void GzipView::showResult()
{
    const LiveResult<CompressedText> &result = m_live->result();
    m_outputPane->setBusy(result.busy);
    if (result.busy)
        return;
    m_error->setVisible(result.showsError());
    // The error is dereferenced here, so showsError() must be true only when an error is present.
    if (result.showsError())
        m_error->setMessage(*result.error, true);
    const CompressedText value = result.value.value_or(CompressedText{});
    m_outputPane->setText(value.text);
    if (!result.value) {
        m_sizes->setText(QString());
        return;
    }
    const QString format = compressionFormatInfo(m_formatValue).label;
    // StreamSizes runs from input to output, so the two counts swap with the direction. With 200
    // bytes of text and 50 compressed, compressing shows 25 % and decompressing 400 %.
    const StreamSizes sizes = m_compress ? StreamSizes{value.textBytes, value.compressedBytes}
                                         : StreamSizes{value.compressedBytes, value.textBytes};
    m_sizes->setText(
        (m_compress ? QStringLiteral("Text → %1: ") : QStringLiteral("%1 → text: ")).arg(format) +
        GzipFilePanel::sizesText(sizes));
}

// Only the typed input is saved; direction, format and level are not among the fields.
QMap<QString, SavableField> GzipView::savableFields()
{
    return {{QStringLiteral("input"), m_input->savable()}};
}

static const ToolPageRegistration registration(Tool::gzip,
                                               [](QWidget *parent) { return new GzipView(parent); });

} // namespace dexaro
