/*
 * Converts one file at a time into another file and reports the outcome in a banner. A path
 * arrives through chooseFile() or directly at processFile(), which asks for a target, copies the
 * options and starts a QtConcurrent job. A QFutureWatcher brings the outcome back to the widget's
 * thread, where finished() shows it and ends the busy state. m_busy drives what refresh() displays
 * and turns away a second file while one is running.
 */
#include "ui/convert_views/GzipFilePanel.h"

#include "ui/kit/Kit.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace dexaro {

namespace {

constexpr char16_t folderGlyph = 0xE2C8;

// Only compressed gzip and zlib output has a type of its own here; the remaining compressed format
// and decompressed data of unknown content are plain octet streams.
QString mimeType(bool compress, CompressionFormat format)
{
    if (compress && format == CompressionFormat::gzip)
        return QStringLiteral("application/gzip");
    if (compress && format == CompressionFormat::zlib)
        return QStringLiteral("application/zlib");
    return QStringLiteral("application/octet-stream");
}

// An empty error means success; sizes is filled only in that case.
struct FileOutcome
{
    StreamSizes sizes;
    QString error;
};

} // namespace

GzipFilePanel::GzipFilePanel(QWidget *parent)
    : QWidget(parent)
    , m_choose(new KitButton(QStringLiteral("Choose a file"), folderGlyph, KitButton::Look::iconText, this))
    , m_invitation(new Hint(QString(), this))
    , m_spinner(new SmallSpinner(this))
    , m_result(new StatusBanner(QString(), false, this))
{
    m_choose->setObjectName(QStringLiteral("chooseFileButton"));
    m_invitation->setWordWrap(true);
    m_spinner->setVisible(false);
    m_result->setObjectName(QStringLiteral("fileResult"));
    m_result->setVisible(false);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_choose);
    row->addWidget(m_invitation, 1);
    row->addWidget(m_spinner);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(row);
    column->addWidget(m_result);

    connect(m_choose, &QAbstractButton::clicked, this, &GzipFilePanel::chooseFile);
    refresh();
}

void GzipFilePanel::setOptions(bool compress, CompressionFormat format, int level)
{
    m_compress = compress;
    m_format = format;
    m_level = level;
    refresh();
}

// Compressing appends the format's extension. Decompressing strips a known suffix, whatever format
// is selected: "a.tar.gz" gives "a.tar". The length check keeps a name that is nothing but a
// suffix from becoming empty, so ".gz" gives ".gz.out", just as "data.bin" gives "data.bin.out".
QString GzipFilePanel::proposedName(const QString &fileName, bool compress, CompressionFormat format)
{
    if (compress)
        return fileName + u'.' + compressionFormatInfo(format).extension;
    static const QStringList known = {QStringLiteral("gz"),   QStringLiteral("gzip"),
                                      QStringLiteral("z"),    QStringLiteral("zz"),
                                      QStringLiteral("zlib"), QStringLiteral("deflate")};
    const QString suffix = QFileInfo(fileName).suffix();
    if (known.contains(suffix, Qt::CaseInsensitive) && fileName.size() > suffix.size() + 1)
        return fileName.chopped(suffix.size() + 1);
    return fileName + QStringLiteral(".out");
}

// The percentage is output relative to input, so decompressing usually shows more than 100. Below
// a tenth it gets one decimal: 99 of 1000 bytes reads "9.9", 100 of 1000 reads "10". Empty input
// has no percentage, which avoids dividing by zero.
QString GzipFilePanel::sizesText(const StreamSizes &sizes)
{
    QString text = byteCount(sizes.input) + QStringLiteral(" → ") + byteCount(sizes.output);
    if (sizes.input > 0)
        text +=
            QStringLiteral(" (%1 %)").arg(QString::number(100.0 * double(sizes.output) / double(sizes.input),
                                                          'f', sizes.output * 10 < sizes.input ? 1 : 0));
    return text;
}

void GzipFilePanel::chooseFile()
{
    const std::optional<QString> path = PlatformServices::instance().openFileName(this, QString());
    if (path)
        processFile(*path);
}

void GzipFilePanel::processFile(const QString &path)
{
    if (m_busy)
        return;
    const QString name = files::fileNameOf(path);
    const std::optional<QString> target = PlatformServices::instance().saveFileName(
        this, proposedName(name, m_compress, m_format), mimeType(m_compress, m_format));
    if (!target)
        return;
    // The job works on copies, so a call to setOptions() during the run changes the next file and
    // not this one.
    const bool compress = m_compress;
    const CompressionFormat format = m_format;
    const int level = m_level;
    const int generation = ++m_generation;
    m_busy = true;
    refresh();
    auto *watcher = new QFutureWatcher<FileOutcome>(this);
    // Connected before setFuture(), so that a job which ends at once is still noticed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, name, compress] {
        watcher->deleteLater();
        const FileOutcome outcome = watcher->result();
        if (!outcome.error.isEmpty()) {
            finished(generation, outcome.error, true);
            return;
        }
        // One arg() call with three strings replaces them in a single pass, so a file name that
        // contains "%3" is not itself filled in.
        finished(generation,
                 QStringLiteral("%1 %2: %3.")
                     .arg(compress ? QStringLiteral("Compressed") : QStringLiteral("Decompressed"), name,
                          sizesText(outcome.sizes)),
                 false);
    });
    watcher->setFuture(QtConcurrent::run([path, target = *target, compress, format, level] {
        FileOutcome outcome;
        try {
            outcome.sizes = CompressionStreams::convertFile(path, target, compress, format, level);
        } catch (...) {
            outcome.error = errorMessage(std::current_exception());
        }
        return outcome;
    }));
}

// Ends the run that processFile() started under the same generation number; any other number is
// ignored and leaves the state alone.
void GzipFilePanel::finished(int generation, const QString &message, bool isError)
{
    if (generation != m_generation)
        return;
    m_busy = false;
    m_result->setMessage(message, isError);
    m_result->setVisible(true);
    refresh();
}

void GzipFilePanel::refresh()
{
    m_choose->setEnabled(!m_busy);
    m_spinner->setVisible(m_busy);
    const QString format = compressionFormatInfo(m_format).label;
    m_invitation->setText(
        m_compress ? QStringLiteral("Or drop a file here: it is compressed (%1) to a file.").arg(format)
                   : QStringLiteral("Or drop a %1 file here: it is decompressed to a file.").arg(format));
}

} // namespace dexaro
