#pragma once

#include "ui/kit/files/TextDecoding.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

namespace dexaro {

struct PickedFile
{
    QByteArray bytes;
    QString name; // last component of the chosen path
};

// File operations of the tool pages. The pick functions return nothing when
// the user cancels and throw (std::runtime_error) when the file cannot be
// read; callers turn that into "Couldn't open the file: ..." themselves.
namespace files {

std::optional<PickedFile> pickFile(QWidget *parent);
// The path of the file the user chose to open as text, or nothing.
std::optional<QString> pickTextFilePath(QWidget *parent);
// Reads and decodes a whole text file as pickTextFile does; throws
// std::runtime_error when it cannot be read. Safe on a worker thread.
DecodedText readTextFile(const QString &path);
// Every byte as given (a byte order mark becomes U+FEFF, line ends stay);
// invalid UTF-8 becomes U+FFFD and is counted, a binary file never fails
// to decode.
std::optional<DecodedText> pickTextFile(QWidget *parent);
// The dialog shows image files only.
std::optional<PickedFile> pickImage(QWidget *parent);

// Asks where to save and writes `bytes`. Never throws: nothing on success
// or cancel, else "Couldn't save the file: " and the reason.
std::optional<QString> saveBytes(QWidget *parent, const QByteArray &bytes, const QString &extension,
                                 const QString &mimeType, const QString &name);

// "photo.png" -> "photo", "archive.tar.gz" -> "archive.tar"; ".env" and
// "README" stay as they are.
QString baseName(const QString &fileName);
// The last component of a path, split at '\\' and '/'.
QString fileNameOf(const QString &path);

// Reads a whole file; throws std::runtime_error with the reason.
QByteArray readAll(const QString &path);
// The image types pickImage offers, without dots.
const QStringList &imageExtensions();

} // namespace files
} // namespace dexaro
