#pragma once

#include <QByteArray>
#include <QWidget>

class QLabel;
class QStackedWidget;

namespace dexaro {

class ActionButton;
class Hint;
class ImagePreview;

// Where an image page receives its image: dropped files (the first one) or
// "Choose Image…". Shows the current image, or an invitation when there is none.
class ImageDropZone : public QWidget
{
    Q_OBJECT
public:
    explicit ImageDropZone(QWidget *parent = nullptr);

    void setImage(const QByteArray &bytes);
    void setSizeText(const QString &text);
    bool isHovered() const { return m_hovered; }

    ImagePreview *preview() const { return m_preview; }
    ActionButton *chooseButton() const { return m_choose; }
    Hint *sizeLabel() const { return m_size; }

signals:
    void imageReceived(const QByteArray &bytes, const QString &fileName);
    void errorOccurred(const QString &message);

public slots:
    void chooseImage();
    // Reads the image file at `path`, as a drop of it does.
    void openPath(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setHovered(bool hovered);

    bool m_hovered = false;
    QStackedWidget *m_content;
    QWidget *m_invitation;
    ImagePreview *m_preview;
    Hint *m_size;
    ActionButton *m_choose;
};

} // namespace dexaro
