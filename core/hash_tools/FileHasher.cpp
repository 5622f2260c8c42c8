/*
 * Computes several digests of one input in a single pass. hashFile() opens the path and hands the
 * file to hashDevice(), which feeds each block to one Digester per algorithm and collects the
 * results at the end. Read errors throw, while a stop requested through the progress callback
 * returns an empty optional.
 */
#include "core/hash_tools/FileHasher.h"

#include "core/errors/ToolException.h"
#include "core/hash_tools/Digester.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace dexaro {
namespace {

[[noreturn]] void failRead(const QString &name, const QString &reason)
{
    throw ToolException(QStringLiteral("Could not read %1: %2").arg(name, reason));
}

} // namespace

std::optional<QList<NamedDigest>> FileHasher::hashFile(const QString &path,
                                                       const QList<HashAlgorithm> &algorithms,
                                                       const std::optional<QByteArray> &hmacKey,
                                                       const Progress &progress)
{
    // Checked before opening, so a directory gets this fixed reason whatever the system would
    // report.
    if (QFileInfo(path).isDir())
        failRead(path, QStringLiteral("Is a directory"));
    QFile file(path);
    // Unbuffered: blocks go straight from the system into our buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        failRead(path, file.errorString());
#ifdef Q_OS_LINUX
    // Read once from start to end: a larger read-ahead helps a cold file.
    posix_fadvise(file.handle(), 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    return hashDevice(file, path, algorithms, hmacKey, progress);
}

std::optional<QList<NamedDigest>> FileHasher::hashDevice(QIODevice &device, const QString &name,
                                                         const QList<HashAlgorithm> &algorithms,
                                                         const std::optional<QByteArray> &hmacKey,
                                                         const Progress &progress)
{
    // Created before the first read, so an algorithm the library refuses throws before any input
    // is consumed. Pointers are used because a Digester can't be copied or moved.
    std::vector<std::unique_ptr<Digester>> digesters;
    for (const HashAlgorithm &algorithm : algorithms)
        digesters.push_back(std::make_unique<Digester>(algorithm, hmacKey));

    const qint64 total = device.isSequential() ? 0 : device.size();
    QByteArray buffer(blockSize, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        // A read may return less than a full block, so only 0 ends the loop. A file of 300000
        // bytes read in full blocks comes as 131072, 131072 and 37856.
        const qint64 read = device.read(buffer.data(), buffer.size());
        if (read < 0)
            failRead(name, device.errorString());
        if (read == 0)
            break;
        // Only a view of the buffer: every digester must be done with it before the next read
        // overwrites it.
        const QByteArrayView block(buffer.constData(), read);
        for (auto &digester : digesters)
            digester->update(block);
        done += read;
        // A false return after the last block also discards the work. Empty input never gets here
        // and yields the digests of zero bytes.
        if (progress.onBlock && !progress.onBlock(done, total))
            return std::nullopt;
    }
    // The digesters stand in the order of the given algorithms, and so do the results.
    QList<NamedDigest> result;
    for (auto &digester : digesters)
        result.append({digester->algorithm().name, QString::fromLatin1(digester->finish().toHex())});
    return result;
}

} // namespace dexaro
