/*
 * Declares the page that encodes an image. m_bytes, m_includePrefix and m_error are its whole
 * state, and the widgets are brought in line with them by refresh().
 */
#pragma once

#include <QByteArray>
#include <QWidget>

#include <optional>

namespace dexaro {

class CheckLabel;
class Hint;
class ImageDropZone;
class OutputPane;
class StatusBanner;

// Shows a dropped or chosen image as Base64 text, by default as a data URI.
class ImageToBase64View : public QWidget
{
    Q_OBJECT
public:
    explicit ImageToBase64View(QWidget *parent = nullptr);

    const std::optional<QByteArray> &bytes() const { return m_bytes; }
    bool includePrefix() const { return m_includePrefix; }
    const std::optional<QString> &errorText() const { return m_error; }
    QString outputText() const;

    ImageDropZone *dropZone() const { return m_dropZone; }

public slots:
    void receiveImage(const QByteArray &bytes, const QString &fileName);
    void setIncludePrefix(bool include);

private:
    void refresh();

    // Empty before the first image and after a file that was not recognised as one.
    std::optional<QByteArray> m_bytes;
    // Has to match the initial state of m_prefix.
    bool m_includePrefix = true;
    std::optional<QString> m_error;

    CheckLabel *m_prefix;
    Hint *m_sizes;
    ImageDropZone *m_dropZone;
    OutputPane *m_output;
    StatusBanner *m_banner;
};

} // namespace dexaro
