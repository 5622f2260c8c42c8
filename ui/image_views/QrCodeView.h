/*
 * Declares the QR page widget, which groups three kinds of state: the inputs a code is made from,
 * the outcome of a render as PNG bytes or an error text, and the controls that show both. Setters
 * and the two actions are slots, so controls can be connected to them directly, while the getters
 * only read members.
 */
#pragma once

#include "app/pages/ToolPage.h"
#include "core/qr/QrCorrection.h"

#include <QByteArray>
#include <QTimer>
#include <QWidget>

#include <optional>

class QLabel;
class QSlider;
class QStackedWidget;

namespace dexaro {

class ActionButton;
class ImagePreview;
class Segmented;
class StatusBanner;
class SwatchRow;
class TextController;

// Renders a text or URL as a QR code on a worker thread, 150 ms after the
// last edit, previews it and saves it as PNG.
class QrCodeView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    static constexpr int debounceMs = 150;
    static const QString sampleAddress;
    static const QList<quint32> foregroundColours;
    static const QList<quint32> backgroundColours;

    explicit QrCodeView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    TextController *input() const { return m_input; }
    QrCorrection correction() const { return m_correction; }
    double size() const { return m_size; }
    quint32 foreground() const { return m_foreground; }
    quint32 background() const { return m_background; }
    // Returned by reference, so a caller that needs the bytes after the view changes has to take a
    // copy.
    const std::optional<QByteArray> &png() const { return m_png; }
    const std::optional<QString> &errorText() const { return m_error; }
    int generation() const { return m_generation; }

public slots:
    // The type is spelled with its namespace because moc records slot signatures as text.
    void setCorrection(dexaro::QrCorrection correction);
    void setSize(int size);
    void setForeground(quint32 colour);
    void setBackground(quint32 colour);
    void render();
    void save();

private:
    void schedule();
    void refresh();

    TextController *m_input;
    QrCorrection m_correction = QrCorrection::medium;
    double m_size = 512;
    // Colours are plain 0xRRGGBB numbers without alpha; the defaults give black on white.
    quint32 m_foreground = 0x000000;
    quint32 m_background = 0xFFFFFF;
    std::optional<QByteArray> m_png;
    std::optional<QString> m_error;
    int m_generation = 0;
    // Held by value, so it stops for good when the view is destroyed.
    QTimer m_timer;

    Segmented *m_levels;
    QLabel *m_sizeLabel;
    QSlider *m_sizeSlider;
    SwatchRow *m_foregroundRow;
    SwatchRow *m_backgroundRow;
    QStackedWidget *m_result;
    QWidget *m_nothing;
    ImagePreview *m_preview;
    StatusBanner *m_banner;
    StatusBanner *m_saveBanner;
    ActionButton *m_save;
};

} // namespace dexaro
