#pragma once

#include "core/image_tools/ImageFormat.h"

#include <QByteArray>
#include <QTimer>
#include <QWidget>

#include <optional>

class QLabel;
class QSlider;
class QStackedWidget;

namespace dexaro {

class ActionButton;
class Dropdown;
class Hint;
class ImageDropZone;
class ImagePreview;
class KitButton;
class StatusBanner;

// Converts one image to PNG, JPEG, GIF, BMP or TIFF on a worker thread,
// previews the result and saves it. Only the newest conversion may change
// the page; "Clear" drops every conversion in flight.
class ImageConverterView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int qualityDebounceMs = 200;

    explicit ImageConverterView(QWidget *parent = nullptr);

    // Page state, for the screen and its tests.
    const std::optional<QByteArray> &source() const { return m_source; }
    const std::optional<QByteArray> &converted() const { return m_converted; }
    ImageFormat convertedFormat() const { return m_convertedFormat; }
    const QString &baseName() const { return m_baseName; }
    ImageFormat format() const { return m_format; }
    double quality() const { return m_quality; }
    bool isBusy() const { return m_busy; }
    int generation() const { return m_generation; }
    const std::optional<QString> &errorText() const { return m_error; }

    ImageDropZone *dropZone() const { return m_dropZone; }

public slots:
    void receiveImage(const QByteArray &bytes, const QString &fileName);
    void chooseFormat(dexaro::ImageFormat format);
    void setQuality(int quality);
    void clear();
    void save();

private:
    void convert();
    void refresh();

    std::optional<QByteArray> m_source;
    std::optional<QByteArray> m_converted;
    // The format the converted bytes are in: while a new format converts,
    // the previous result stays on screen and must keep its own type.
    ImageFormat m_convertedFormat = ImageFormat::png;
    QString m_baseName = QStringLiteral("image");
    ImageFormat m_format = ImageFormat::png;
    double m_quality = 85;
    bool m_busy = false;
    int m_generation = 0;
    std::optional<QString> m_error;
    QTimer m_qualityTimer;

    Dropdown *m_formatChoice;
    QWidget *m_qualityGroup;
    QLabel *m_qualityLabel;
    QSlider *m_qualitySlider;
    KitButton *m_clear;
    ActionButton *m_save;
    ImageDropZone *m_dropZone;
    QStackedWidget *m_convertedStack;
    QWidget *m_emptyPage;
    QWidget *m_busyPage;
    QWidget *m_resultPage;
    ImagePreview *m_preview;
    Hint *m_resultHint;
    StatusBanner *m_banner;
};

} // namespace dexaro
