/*
 * Lets the user pick files to read and a place to save bytes, with the dialogs coming from
 * PlatformServices. In the pick functions an empty optional means the dialog gave no path, and a
 * failed read throws std::runtime_error. saveBytes instead turns exceptions into a returned
 * message, so there an empty optional means either saved or no path chosen.
 */
#include "ui/kit/files/Files.h"

#include "ui/kit/files/PlatformServices.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <stdexcept>

namespace dexaro::files {
namespace {

std::optional<PickedFile> pick(QWidget *parent, const QString &filter)
{
    const std::optional<QString> path = PlatformServices::instance().openFileName(parent, filter);
    if (!path)
        return std::nullopt;
    return PickedFile{readAll(*path), fileNameOf(*path)};
}

QString imageFilter()
{
    QStringList patterns;
    // Builds a filter of the form "Images (*.png *.jpg ...)", in the order of imageExtensions().
    for (const QString &extension : imageExtensions())
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("Images (%1)").arg(patterns.join(u' '));
}

} // namespace

const QStringList &imageExtensions()
{
    static const QStringList extensions{
        QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
        QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("webp"),
        QStringLiteral("ico"), QStringLiteral("tga"), QStringLiteral("psd")};
    return extensions;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    QByteArray bytes = file.readAll();
    // QFile::readAll() cannot report a failure itself and may return only part of the file, so the
    // error state is checked afterwards.
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(file.errorString().toStdString());
    return bytes;
}

QString fileNameOf(const QString &path)
{
    // Both separators count, whichever comes last. With neither, the index is -1 and mid(0)
    // returns the whole string.
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(slash + 1);
}

std::optional<PickedFile> pickFile(QWidget *parent)
{
    return pick(parent, QString());
}

std::optional<QString> pickTextFilePath(QWidget *parent)
{
    return PlatformServices::instance().openFileName(parent, QString());
}

DecodedText readTextFile(const QString &path)
{
    // Read errors pass through to the caller as exceptions.
    return decodeUtf8Text(readAll(path));
}

std::optional<DecodedText> pickTextFile(QWidget *parent)
{
    const std::optional<QString> path = pickTextFilePath(parent);
    if (!path)
        return std::nullopt;
    return readTextFile(*path);
}

std::optional<PickedFile> pickImage(QWidget *parent)
{
    return pick(parent, imageFilter());
}

std::optional<QString> saveBytes(QWidget *parent, const QByteArray &bytes, const QString &extension,
                                 const QString &mimeType, const QString &name)
{
    try {
        // The dialog call is inside the try as well, so its exceptions also end up as a message.
        const std::optional<QString> path =
            PlatformServices::instance().saveFileName(parent, name + u'.' + extension, mimeType);
        if (!path)
            return std::nullopt;
        QSaveFile file(*path);
        // QSaveFile writes to a temporary file and replaces the target only in commit(), so a
        // failed or short write leaves an existing file as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw std::runtime_error(file.errorString().toStdString());
        return std::nullopt;
    } catch (const std::exception &error) {
        return QStringLiteral("Couldn't save the file: ") + QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Couldn't save the file: unknown error");
    }
}

QString baseName(const QString &fileName)
{
    // Only the last extension goes: "a.tar.gz" becomes "a.tar". A name without a dot, or with its
    // only dot in front like ".profile", stays whole.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot <= 0 ? fileName : fileName.left(dot);
}

} // namespace dexaro::files
