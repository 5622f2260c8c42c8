#pragma once

#include "core/hash_tools/HashAlgorithm.h"
#include "core/hash_tools/HashTools.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

namespace dexaro {

// Hashes a file's bytes as they are on disk, a block at a time, so a file of
// any size needs no more memory than one block. Safe on a worker thread.
class FileHasher
{
public:
    static constexpr qint64 blockSize = 1 << 17;

    struct Progress
    {
        // Called after each block with the bytes hashed so far and the
        // file's size (0 when unknown, as for a pipe). Returning false
        // stops the work: hashFile then returns nothing.
        std::function<bool(qint64 done, qint64 total)> onBlock;
    };

    // The digests of every given algorithm, in the given order, or nothing
    // when stopped. An empty path or "-" is not special: it names a file.
    // Throws ToolException "Could not read NAME: reason".
    static std::optional<QList<NamedDigest>> hashFile(const QString &path,
                                                      const QList<HashAlgorithm> &algorithms,
                                                      const std::optional<QByteArray> &hmacKey = {},
                                                      const Progress &progress = {});
    // The same over an open device (a file or standard input), read to its end.
    static std::optional<QList<NamedDigest>> hashDevice(QIODevice &device, const QString &name,
                                                        const QList<HashAlgorithm> &algorithms,
                                                        const std::optional<QByteArray> &hmacKey = {},
                                                        const Progress &progress = {});
};

} // namespace dexaro
