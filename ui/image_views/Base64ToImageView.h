#pragma once

#include "app/pages/ToolPage.h"
#include "core/image_tools/DetectedImage.h"

#include <QByteArray>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace dexaro {

class Hint;
class ImagePreview;
class InputPane;
class KitButton;
class StatusBanner;
class TextController;

// Decodes pasted Base64 or a data URI, recognises the image type from the
// bytes, previews the image and saves it.
class Base64ToImageView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit Base64ToImageView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    // "data:image/png;base64,…" of the built-in sample picture, built once.
    static const QString &sampleImage();

    TextController *input() const { return m_input; }
    const QByteArray &bytes() const { return m_bytes; }
    const std::optional<DetectedImage> &detected() const { return m_detected; }

public slots:
    void save();

private:
    void rebuild();

    TextController *m_input;
    QByteArray m_bytes;
    std::optional<DetectedImage> m_detected;
    std::optional<QString> m_saveError;

    InputPane *m_inputPane;
    KitButton *m_save;
    QStackedWidget *m_imageStack;
    QWidget *m_nothing;
    QWidget *m_imageBox;
    ImagePreview *m_preview;
    Hint *m_hint;
    StatusBanner *m_decodeBanner;
    StatusBanner *m_saveBanner;
};

} // namespace dexaro
