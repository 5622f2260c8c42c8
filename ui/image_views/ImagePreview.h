#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace dexaro {

class Hint;

// Shows encoded image bytes centred and scaled to fit with their aspect
// ratio kept. Decoding runs on a worker; the previous picture stays until
// the new one is ready. Bytes that cannot be decoded show a hint instead.
class ImagePreview : public QWidget
{
    Q_OBJECT
public:
    static constexpr int largestSide = 2048;          // decoded previews are scaled down to this
    static constexpr int largestPixelatedSide = 4096; // sharp modules need the full bitmap

    explicit ImagePreview(bool pixelated = false, QWidget *parent = nullptr);

    void setBytes(const QByteArray &bytes);
    const QByteArray &bytes() const { return m_bytes; }
    void setPixelated(bool pixelated);
    bool isPixelated() const { return m_pixelated; }

    bool isLoading() const { return m_loading; }
    bool showsFallback() const;
    // The decoded picture on screen (null when none).
    const QImage &picture() const { return m_picture; }

    QSize sizeHint() const override { return {240, 180}; }

signals:
    // A decoding finished (with a picture or the fallback hint).
    void loaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void show(const QImage &picture);
    void rescale();

    QByteArray m_bytes;
    bool m_pixelated;
    bool m_loading = false;
    int m_generation = 0;
    QImage m_picture;
    QPixmap m_scaled;
    Hint *m_fallback;
};

} // namespace dexaro
