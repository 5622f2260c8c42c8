/*
 * Shows one row per hash algorithm for either the typed text or a file, with m_file deciding
 * which: while it is set, the live text result is ignored. Text goes through m_live and files
 * through m_job, and both end in showDigests(), which fills the rows from shownDigests() and then
 * refreshes the comparison. A key change gives m_live a new function and, if a file is the source,
 * hashes that file again. Typing drops the file, so the source used last wins.
 */
#include "ui/encoding_views/HashView.h"

#include "core/hash_tools/ChecksumLine.h"
#include "ui/encoding_views/FileHashJob.h"
#include "ui/kit/Kit.h"
#include "ui/kit/files/FileDropTarget.h"
#include "ui/kit/files/Files.h"
#include "ui/kit/files/PlatformServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace dexaro {
namespace {

// Wide enough for the longest name, "BLAKE2b-512".
constexpr int labelWidth = 96;

LiveCompute<QList<NamedDigest>>::Compute digestsWith(const std::optional<QByteArray> &key)
{
    // The key is captured by value, because the function can run on a worker after the key field
    // has changed. value(0) yields an empty string for an empty list.
    return [key](const QStringList &inputs) { return HashTools::digests(inputs.value(0), key); };
}

} // namespace

HashView::HashView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
    , m_job(new FileHashJob(this))
{
    m_pane = new InputPane(QStringLiteral("Input string"), m_input,
                           QStringLiteral("The quick brown fox jumps over the lazy dog"), this);

    // Hashing a paste of many megabytes takes a moment: large texts are
    // hashed on a worker so typing never stalls.
    m_live = new LiveCompute<QList<NamedDigest>>(LiveComputeBase::Sources{m_input}, digestsWith(std::nullopt),
                                                 this);
    connect(m_live, &LiveComputeBase::resultChanged, this, &HashView::showDigests);
    // Typing makes the text the source again.
    connect(m_input, &TextController::textChanged, this, &HashView::dropFile);

    auto *controls = new ControlBar(this);
    m_hashFileButton = new FilledButton(QStringLiteral("Hash a file…"), this);
    m_hashFileButton->setObjectName(QStringLiteral("hashFileButton"));
    m_key = new ValueField(QString(), this);
    m_key->setObjectName(QStringLiteral("hmacKey"));
    m_key->edit()->setPlaceholderText(QStringLiteral("HMAC key (optional)"));
    m_key->setMinimumWidth(180);
    m_hexKey = new CheckLabel(QStringLiteral("Hex key"), false, this);
    m_hexKey->setObjectName(QStringLiteral("hexKeyCheck"));
    m_compare = new ValueField(QString(), this);
    m_compare->setObjectName(QStringLiteral("compareWith"));
    m_compare->edit()->setPlaceholderText(QStringLiteral("Compare with a published checksum"));
    m_compare->setMinimumWidth(300);
    controls->addControl(m_hashFileButton);
    controls->addControl(m_key);
    controls->addControl(m_hexKey);
    controls->addControl(m_compare);

    m_progressRow = new QWidget(this);
    m_progressName = new QLabel(m_progressRow);
    m_progress = new QProgressBar(m_progressRow);
    m_progress->setObjectName(QStringLiteral("fileProgress"));
    // Same per mille scale as FileHashJob: 512 of 2048 bytes done gives 512 * 1000 / 2048 = 250.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_cancel = new KitButton(QStringLiteral("Cancel"), m_progressRow);
    m_cancel->setObjectName(QStringLiteral("cancelFileHash"));
    auto *progressLayout = new QHBoxLayout(m_progressRow);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(m_progressName);
    progressLayout->addWidget(m_progress, 1);
    progressLayout->addWidget(m_cancel);
    m_progressRow->hide();

    m_source = new Hint(QString(), this);
    m_source->setObjectName(QStringLiteral("digestSource"));
    m_errorBanner = new StatusBanner(QString(), true, this);
    m_errorBanner->hide();
    m_compareBanner = new StatusBanner(QString(), true, this);
    m_compareBanner->setObjectName(QStringLiteral("compareResult"));
    m_compareBanner->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_pane, 1);
    layout->addWidget(controls);
    layout->addWidget(m_progressRow);
    layout->addWidget(m_source);
    // showDigests() fills the rows by index, not by name, so the digests must arrive in the order
    // of this list.
    for (const HashAlgorithm &algorithm : HashTools::algorithms()) {
        auto *row = new ValueRow(algorithm.name, QString(), labelWidth, this);
        row->setObjectName(algorithm.name);
        m_rows.append(row);
        layout->addWidget(row);
    }
    layout->addWidget(m_errorBanner);
    layout->addWidget(m_compareBanner);

    connect(m_hashFileButton, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<QString> path = PlatformServices::instance().openFileName(this, QString()))
            hashFile(*path);
    });
    auto *drop = new FileDropTarget(this);
    connect(drop, &FileDropTarget::dropped, this, [this](const QStringList &paths) {
        // Of several dropped files only the first is hashed.
        if (!paths.isEmpty())
            hashFile(paths.first());
    });
    connect(m_cancel, &QAbstractButton::clicked, m_job, &FileHashJob::cancel);
    connect(m_job, &FileHashJob::progressChanged, m_progress, &QProgressBar::setValue);
    // A replaced job emits nothing, so these digests belong to the path now held in m_file.
    connect(m_job, &FileHashJob::finished, this, [this](const QList<NamedDigest> &digests, qint64 size) {
        m_progressRow->hide();
        if (m_file) {
            m_file->digests = digests;
            m_file->size = size;
        }
        showDigests();
    });
    // Dropping m_file brings the text's digests back, while m_fileError keeps the reason in the
    // banner until the text changes or another file is hashed.
    connect(m_job, &FileHashJob::failed, this, [this](const QString &message) {
        m_progressRow->hide();
        m_fileError = QStringLiteral("Couldn't hash the file: ") + message;
        m_file.reset();
        showDigests();
    });
    // Reached from the Cancel button and from dropFile(); in the second case m_file is already
    // empty and the reset changes nothing.
    connect(m_job, &FileHashJob::cancelled, this, [this] {
        m_progressRow->hide();
        m_file.reset();
        showDigests();
    });
    connect(m_key, &ValueField::textChanged, this, &HashView::keyChanged);
    connect(m_hexKey, &QAbstractButton::toggled, this, &HashView::keyChanged);
    connect(m_compare, &ValueField::textChanged, this, &HashView::showComparison);
    // Sets the source line and the empty rows before the first result or signal arrives.
    showDigests();
}

QLineEdit *HashView::keyField() const
{
    return m_key->edit();
}

QLineEdit *HashView::compareField() const
{
    return m_compare->edit();
}

// An empty field and an unreadable hex key both return nothing; only m_keyError tells them apart,
// so a caller must look at it before treating nothing as "plain digests". The error is cleared
// first, so a corrected key removes the old message. With the hex check off, "0a" is a key of the
// two bytes 0x30 and 0x61.
std::optional<QByteArray> HashView::currentKey()
{
    m_keyError.clear();
    const QString text = m_key->text();
    if (text.isEmpty())
        return std::nullopt;
    if (!m_hexKey->isChecked())
        return text.toUtf8();
    try {
        return HashTools::keyFromHex(text);
    } catch (const ToolException &error) {
        m_keyError = error.message();
        return std::nullopt;
    }
}

void HashView::keyChanged()
{
    // Must come first: it refreshes m_keyError, which the test below and shownDigests() rely on.
    const std::optional<QByteArray> key = currentKey();
    // The dependency is a counter, so the key never leaves this page's memory.
    m_live->setCompute(digestsWith(key), {++m_keyVersion});
    // Digests made under the earlier key are of no use, so the whole file is hashed again. With an
    // unreadable key the job is left alone; whatever it delivers stays hidden by shownDigests()
    // until a readable key restarts it.
    if (m_file && m_keyError.isEmpty())
        startFileJob();
    showDigests();
}

void HashView::hashFile(const QString &path)
{
    // Set before startFileJob(), which dereferences m_file. Replacing a running job is fine here,
    // because FileHashJob::start() stops the old one without emitting cancelled(), whose handler
    // would clear the new source.
    m_file = FileSource{path, std::nullopt, 0};
    m_fileError.clear();
    startFileJob();
    showDigests();
}

// Requires m_file to be set. It leaves the rows and the source line as they are, so callers follow
// it with showDigests().
void HashView::startFileJob()
{
    // Without this the previous digests would stay on display during the new run, and the source
    // line would not say "Hashing".
    m_file->digests.reset();
    m_progressName->setText(files::fileNameOf(m_file->path));
    m_progress->setValue(0);
    m_progressRow->show();
    m_job->start(m_file->path, HashTools::algorithms(), currentKey());
}

void HashView::dropFile()
{
    // With the text already the source there is nothing to drop, and m_live's own signal updates
    // the rows after a keystroke.
    if (!m_file && m_fileError.isEmpty())
        return;
    // Cleared before cancel(), whose signal runs showDigests() at once and would otherwise still
    // find the old error.
    m_fileError.clear();
    m_file.reset();
    if (m_job->isRunning())
        m_job->cancel(); // shows the text's digests again
    // Needed when the file was already hashed or had failed, since no job signal follows then.
    showDigests();
}

// The order of the tests is the order of precedence: a key error blanks everything, then a file
// hides the text, then the text's live result counts. An empty list means "nothing to show", and
// showComparison() treats it so too.
QList<NamedDigest> HashView::shownDigests() const
{
    if (!m_keyError.isEmpty())
        return {};
    // Empty while the job runs. A finished file shows its digests whatever its size, unlike an
    // empty text.
    if (m_file)
        return m_file->digests.value_or(QList<NamedDigest>());
    const LiveResult<QList<NamedDigest>> &result = m_live->result();
    // An empty text shows empty rows, not the digests of nothing.
    if (m_input->isEmpty() || !result.value)
        return {};
    return *result.value;
}

void HashView::showDigests()
{
    const QList<NamedDigest> digests = shownDigests();
    // value(i) gives a default entry past the end, so an empty list clears each row.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setValue(digests.value(i).hex);

    const QString kind = m_key->text().isEmpty() ? QStringLiteral("Digests") : QStringLiteral("HMACs");
    if (m_file && m_file->digests)
        m_source->setText(QStringLiteral("%1 of the file %2 (%3)")
                              .arg(kind, files::fileNameOf(m_file->path), byteCount(m_file->size)));
    else if (m_file)
        m_source->setText(QStringLiteral("Hashing %1…").arg(files::fileNameOf(m_file->path)));
    else
        m_source->setText(QStringLiteral("%1 of the text (UTF-8)").arg(kind));

    // A key that cannot be read matters more than a file that could not.
    const QString error = m_keyError.isEmpty() ? m_fileError : m_keyError;
    m_errorBanner->setMessage(error);
    m_errorBanner->setVisible(!error.isEmpty());
    showComparison();
}

// Runs after each refresh of the digests and after each edit of the checksum field, so the verdict
// follows both sides.
void HashView::showComparison()
{
    const QString text = m_compare->text();
    const QList<NamedDigest> digests = shownDigests();
    // With no digests yet, as during a file job, a "No match" would be wrong, so the banner is
    // hidden.
    if (text.trimmed().isEmpty() || digests.isEmpty()) {
        m_compareBanner->hide();
        return;
    }
    const std::optional<PublishedChecksum> published = PublishedChecksum::parse(text);
    if (!published) {
        m_compareBanner->setMessage(
            QStringLiteral("Not a checksum: paste its hexadecimal digits or a line such as "
                           "\"<digest>  file\"."));
    } else {
        QStringList matches;
        // The strings are compared exactly, so both sides must use the same letter case. The
        // length is not looked at separately: a digest of another length simply differs.
        for (const NamedDigest &digest : digests) {
            if (digest.hex == published->hex)
                matches.append(digest.algorithm);
        }
        if (!matches.isEmpty())
            m_compareBanner->setMessage(QStringLiteral("Match: %1").arg(matches.join(QStringLiteral(", "))),
                                        false);
        else
            m_compareBanner->setMessage(
                QStringLiteral("No match: the checksum equals none of the %1 digests.").arg(digests.size()));
    }
    m_compareBanner->show();
}

QMap<QString, SavableField> HashView::savableFields()
{
    // The HMAC key is deliberately not savable: saved inputs are plain files.
    return {{QStringLiteral("input"), m_input->savable()}};
}

// Constructing this static object registers the function that creates the page for Tool::hash.
static const ToolPageRegistration registration(Tool::hash,
                                               [](QWidget *parent) { return new HashView(parent); });

} // namespace dexaro
