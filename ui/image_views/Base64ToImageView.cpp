/*
 * Runs the page that turns Base64 text into a previewed, savable image. Each text change goes
 * through rebuild(), which decodes, detects the type and then updates every dependent control from
 * the result. save() writes the decoded bytes and calls rebuild() again to show or clear its
 * error.
 */
#include "ui/image_views/Base64ToImageView.h"

#include "core/encoding/Base64Tools.h"
#include "core/image_tools/ImageTools.h"
#include "ui/image_views/ImagePreview.h"
#include "ui/kit/Kit.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace dexaro {

const QString &Base64ToImageView::sampleImage()
{
    // A function-local static, so the sample is encoded on first use and the returned reference
    // stays valid.
    static const QString sample =
        QStringLiteral("data:image/png;base64,") + Base64Tools::encode(ImageTools::samplePng());
    return sample;
}

Base64ToImageView::Base64ToImageView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
    , m_inputPane(new InputPane(QStringLiteral("Base64 or data URI"), m_input, sampleImage()))
    , m_save(new KitButton(QStringLiteral("Save…"), glyph::save, KitButton::Look::iconText))
    , m_imageStack(new QStackedWidget)
    , m_nothing(new QWidget)
    , m_imageBox(new QWidget)
    , m_preview(new ImagePreview(false))
    , m_hint(new Hint)
    , m_decodeBanner(new StatusBanner)
    , m_saveBanner(new StatusBanner)
{
    m_save->setObjectName(QStringLiteral("save"));
    m_preview->setObjectName(QStringLiteral("preview"));
    m_hint->setObjectName(QStringLiteral("imageHint"));
    m_decodeBanner->setObjectName(QStringLiteral("decodeError"));
    m_saveBanner->setObjectName(QStringLiteral("saveError"));

    auto *boxColumn = new QVBoxLayout(m_imageBox);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    boxColumn->setSpacing(8);
    boxColumn->addWidget(m_preview, 1);
    boxColumn->addWidget(m_hint, 0, Qt::AlignHCenter);
    // The blank page is index 0 and the image page index 1, the number rebuild() switches to.
    m_imageStack->addWidget(m_nothing);
    m_imageStack->addWidget(new OutlinedBox(m_imageBox, 8, 12));

    auto *imagePane = new Pane(QStringLiteral("Image"));
    imagePane->addHeaderAction(m_save);
    imagePane->setBody(m_imageStack);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new AdaptiveSplit(m_inputPane, imagePane), 1);
    column->addWidget(m_decodeBanner);
    column->addWidget(m_saveBanner);

    connect(m_input, &TextController::textChanged, this, &Base64ToImageView::rebuild);
    connect(m_save, &QAbstractButton::clicked, this, &Base64ToImageView::save);
    // Puts the controls into their empty state before any text arrives.
    rebuild();
}

QMap<QString, SavableField> Base64ToImageView::savableFields()
{
    return {{QStringLiteral("input"), m_input->savable()}};
}

// Three outcomes besides success share the blank page: empty input shows no decode error,
// undecodable text and decoded data of an unknown type each get their own message.
void Base64ToImageView::rebuild()
{
    // Decoding needs the flat text; an empty input is told without it.
    const bool empty = m_input->document()->isEmpty();
    std::optional<QByteArray> decoded;
    if (!empty)
        decoded = Base64Tools::decode(m_input->text());
    // Kept even if no image type is recognised, so bytes() can be filled while detected() is
    // empty.
    m_bytes = decoded.value_or(QByteArray());
    m_detected = decoded ? ImageTools::detect(*decoded) : std::nullopt;

    m_save->setEnabled(m_detected.has_value());
    if (m_detected) {
        m_preview->setBytes(m_bytes);
        m_hint->setText(m_detected->extension.toUpper() + QStringLiteral(" · ") + byteCount(m_bytes.size()));
        m_imageStack->setCurrentIndex(1);
    } else {
        // Drops the previous picture, so no outdated image remains in the hidden preview.
        m_preview->setBytes(QByteArray());
        m_imageStack->setCurrentWidget(m_nothing);
    }

    const bool showDecodeError = !empty && !m_detected;
    m_decodeBanner->setVisible(showDecodeError);
    if (showDecodeError)
        m_decodeBanner->setMessage(decoded ? QStringLiteral("The decoded data is not a supported image.")
                                           : QStringLiteral("Input is not valid Base64."));
    m_saveBanner->setVisible(m_saveError.has_value());
    if (m_saveError)
        m_saveBanner->setMessage(*m_saveError);
}

void Base64ToImageView::save()
{
    // save() is a public slot and can be called while the button is disabled.
    if (!m_detected)
        return;
    // An empty result clears an earlier error, and the rebuild below then hides the banner.
    m_saveError =
        files::saveBytes(this, m_bytes, m_detected->extension, m_detected->mimeType, QStringLiteral("image"));
    rebuild();
}

static const ToolPageRegistration registration(Tool::base64ToImage,
                                               [](QWidget *parent) { return new Base64ToImageView(parent); });

} // namespace dexaro
