/*
 * Keeps the last accepted image and derives the text, the size line and the preview from it in
 * refresh(). New bytes and the prefix checkbox change the state and then call refresh(), which
 * encodes on the calling thread. No text is stored as a member, so outputText() builds it anew
 * from the bytes and the prefix setting.
 */
#include "ui/image_views/ImageToBase64View.h"

#include "core/encoding/Base64Tools.h"
#include "core/image_tools/ImageTools.h"
#include "ui/image_views/ImageDropZone.h"
#include "ui/image_views/WrappedRowsFit.h"
#include "ui/kit/Kit.h"

#include <QVBoxLayout>

namespace dexaro {

ImageToBase64View::ImageToBase64View(QWidget *parent)
    : QWidget(parent)
    , m_prefix(new CheckLabel(QStringLiteral("Include data URI prefix"), true))
    , m_sizes(new Hint)
    , m_dropZone(new ImageDropZone)
    , m_output(new OutputPane(QStringLiteral("Base64")))
    , m_banner(new StatusBanner)
{
    m_prefix->setObjectName(QStringLiteral("includePrefix"));
    m_sizes->setObjectName(QStringLiteral("sizes"));
    m_sizes->setWordWrap(false);
    m_output->setObjectName(QStringLiteral("output"));
    m_banner->setObjectName(QStringLiteral("error"));

    auto *controls = new ControlBar;
    controls->addControl(m_prefix);
    controls->addControl(m_sizes);
    keepWrappedRowsVisible(controls);

    auto *imagePane = new Pane(QStringLiteral("Image"));
    imagePane->setBody(m_dropZone);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(controls);
    column->addWidget(new AdaptiveSplit(imagePane, m_output), 1);
    column->addWidget(m_banner);

    connect(m_prefix, &QAbstractButton::toggled, this, &ImageToBase64View::setIncludePrefix);
    connect(m_dropZone, &ImageDropZone::imageReceived, this, &ImageToBase64View::receiveImage);
    // A failed read keeps the image shown before, whereas receiveImage() drops it when the new
    // bytes are not a known image.
    connect(m_dropZone, &ImageDropZone::errorOccurred, this, [this](const QString &message) {
        m_error = message;
        refresh();
    });
    refresh();
}

QString ImageToBase64View::outputText() const
{
    if (!m_bytes)
        return QString();
    return m_includePrefix ? ImageTools::dataUri(*m_bytes) : Base64Tools::encode(*m_bytes);
}

void ImageToBase64View::receiveImage(const QByteArray &bytes, const QString &)
{
    if (!ImageTools::detect(bytes)) {
        m_bytes.reset();
        m_error = QStringLiteral("This file couldn't be read as an image.");
    } else {
        m_bytes = bytes;
        m_error.reset();
    }
    refresh();
}

void ImageToBase64View::setIncludePrefix(bool include)
{
    m_includePrefix = include;
    // setChecked() emits toggled, which calls this slot again with the same value; the comparison
    // ends the recursion.
    if (m_prefix->isChecked() != include)
        m_prefix->setChecked(include);
    refresh();
}

void ImageToBase64View::refresh()
{
    const QString text = outputText();
    m_output->setText(text);
    m_sizes->setVisible(m_bytes.has_value());
    // Base64 writes 3 bytes as 4 characters, so 3,000 bytes give 4,000, plus the prefix if
    // included. The text is ASCII, so its length in characters is also its size in bytes.
    if (m_bytes)
        m_sizes->setText(byteCount(m_bytes->size()) + QStringLiteral(" → ") + byteCount(text.size()) +
                         QStringLiteral(" of text"));
    m_dropZone->setImage(m_bytes.value_or(QByteArray()));
    m_banner->setVisible(m_error.has_value());
    if (m_error)
        m_banner->setMessage(*m_error);
}

// The object is constructed during static initialisation, the view when the lambda is called.
static const ToolPageRegistration registration(Tool::imageToBase64,
                                               [](QWidget *parent) { return new ImageToBase64View(parent); });

} // namespace dexaro
