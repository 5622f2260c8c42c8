/*
 * Turns a dropped path or a picked file into bytes and passes them on through imageReceived; a
 * read that throws becomes errorOccurred. Neither path changes what is displayed: the owner has to
 * call setImage() with the bytes it accepts. The frame is painted here, its look depending on
 * m_hovered, which the drop target's hoverChanged signal drives.
 */
#include "ui/image_views/ImageDropZone.h"

#include "app/theme/Palette.h"
#include "ui/image_views/ActionButton.h"
#include "ui/image_views/ImagePreview.h"
#include "ui/kit/components/Hint.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/files/FileDropTarget.h"
#include "ui/kit/files/Files.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace dexaro {
namespace {

// Lies in Unicode's private use area, so it draws as intended only with the icon font set on the
// label below.
constexpr char16_t addPhotoGlyph = 0xE43E;

QString readFailure(const std::exception &error)
{
    return QStringLiteral("Couldn't read the file: ") + QString::fromUtf8(error.what());
}

} // namespace

ImageDropZone::ImageDropZone(QWidget *parent)
    : QWidget(parent)
    , m_content(new QStackedWidget)
    , m_invitation(new QWidget)
    , m_preview(new ImagePreview(false))
    , m_size(new Hint)
    , m_choose(new ActionButton(QStringLiteral("Choose Image…"), ActionButton::Look::tonal))
{
    setObjectName(QStringLiteral("imageDropZone"));
    m_choose->setObjectName(QStringLiteral("chooseImage"));
    m_size->setObjectName(QStringLiteral("imageSize"));

    auto *icon = new QLabel(QString(QChar(addPhotoGlyph)));
    icon->setFont(kitstyle::iconFont(42));
    icon->setAlignment(Qt::AlignCenter);
    auto *invite = new QLabel(QStringLiteral("Drop an image here"));
    invite->setAlignment(Qt::AlignCenter);
    invite->setWordWrap(true);
    auto *inviteColumn = new QVBoxLayout(m_invitation);
    inviteColumn->addStretch(1);
    inviteColumn->addWidget(icon);
    inviteColumn->addWidget(invite);
    inviteColumn->addStretch(1);
    // A style sheet holds the colour as fixed text, so it has to be rebuilt when the theme
    // changes.
    kitstyle::followTheme(m_invitation, [icon, invite] {
        const QString colour = QStringLiteral("color: %1;").arg(kitstyle::css(Palette::current().muted));
        icon->setStyleSheet(colour);
        invite->setStyleSheet(colour);
    });

    m_content->addWidget(m_invitation);
    m_content->addWidget(m_preview);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    footer->addWidget(m_size, 1);
    footer->addWidget(m_choose);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    column->addWidget(m_content, 1);
    column->addLayout(footer);

    auto *dropTarget = new FileDropTarget(this);
    connect(dropTarget, &FileDropTarget::hoverChanged, this, &ImageDropZone::setHovered);
    connect(dropTarget, &FileDropTarget::dropped, this, [this](const QStringList &paths) {
        // constFirst() needs a non-empty list; further paths are ignored.
        if (!paths.isEmpty())
            openPath(paths.constFirst());
    });
    connect(m_choose, &QAbstractButton::clicked, this, &ImageDropZone::chooseImage);
    kitstyle::followTheme(this);
}

void ImageDropZone::setImage(const QByteArray &bytes)
{
    m_preview->setBytes(bytes);
    // Empty bytes bring back the invitation; the preview gets them too and so drops its old
    // picture.
    m_content->setCurrentWidget(bytes.isEmpty() ? m_invitation : static_cast<QWidget *>(m_preview));
}

void ImageDropZone::setSizeText(const QString &text)
{
    m_size->setText(text);
}

void ImageDropZone::chooseImage()
{
    // The zone may be destroyed while the picker is open. The pointer then turns null, and no
    // signal is sent from a dead object.
    QPointer<ImageDropZone> self(this);
    try {
        const std::optional<PickedFile> picked = files::pickImage(this);
        if (picked && self)
            emit imageReceived(picked->bytes, picked->name);
    } catch (const std::exception &error) {
        if (self)
            emit errorOccurred(readFailure(error));
    }
}

void ImageDropZone::openPath(const QString &path)
{
    try {
        const QByteArray bytes = files::readAll(path);
        emit imageReceived(bytes, files::fileNameOf(path));
    } catch (const std::exception &error) {
        emit errorOccurred(readFailure(error));
    }
}

void ImageDropZone::setHovered(bool hovered)
{
    m_hovered = hovered;
    // paintEvent() reads m_hovered, so a repaint has to be asked for.
    update();
}

void ImageDropZone::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_hovered ? palette.accent : palette.border, 1));
    painter.setBrush(m_hovered ? kitstyle::withAlpha(palette.accent, 0.10) : palette.field);
    // The 1 pixel pen is centred on the path, so the path is inset by half of it: in a 200 pixel
    // wide zone it runs from 0.5 to 199.5, and the stroke fills the first and the last pixel
    // exactly.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace dexaro
