// Hashing, Base64 and encoding detection of a large file, timed against the
// system's sha256sum and base64 on the same file in the same run.
//   bench_encoding [MEGABYTES]   (default 100)
// Our times include reading the file, as the external programs' do. Times are
// CPU time (user + system), so other load on the machine does not skew the ratios.
#include "core/charset_tools/CharsetTools.h"
#include "core/encoding/Base64Tools.h"
#include "core/hash_tools/FileHasher.h"
#include "core/hash_tools/HashTools.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/resource.h>

using namespace dexaro;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

double cpuMilliseconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

QByteArray streamedHash(const QString &path, const QString &algorithm)
{
    return FileHasher::hashFile(path, {*HashAlgorithm::find(algorithm)})->first().hex.toLatin1();
}

// What `dexaro-cli base64 encode` does: whole 3-byte groups a chunk at a time.
QByteArray streamedBase64(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray buffer(3 << 18, Qt::Uninitialized);
    qint64 total = 0;
    for (qint64 read; (read = file.read(buffer.data(), buffer.size())) > 0;)
        total += Base64Tools::encodeToBytes(QByteArrayView(buffer).first(read)).size();
    return QByteArray::number(total);
}

// What `dexaro-cli base64 decode` does.
QByteArray streamedDecode(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Base64StreamDecoder decoder;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (qint64 read; (read = file.read(buffer.data(), buffer.size())) > 0;)
        total += decoder.feed(QByteArrayView(buffer).first(read)).value_or(QByteArray()).size();
    total += decoder.finish().value_or(QByteArray()).size();
    return QByteArray::number(total);
}

// Best of three runs, in milliseconds of CPU time of this process (`who`
// RUSAGE_SELF) or of its finished child processes (RUSAGE_CHILDREN).
double best(const std::function<void()> &work, int who = RUSAGE_SELF)
{
    double fastest = 1e300;
    for (int run = 0; run < 3; ++run) {
        const double before = cpuMilliseconds(who);
        work();
        fastest = qMin(fastest, cpuMilliseconds(who) - before);
    }
    return fastest;
}

// Best of three runs of an external program, or a negative value when it is missing.
double external(const QString &program, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return -1;
    return best(
        [&] {
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            process.start(program, arguments);
            process.waitForFinished(-1);
        },
        RUSAGE_CHILDREN);
}

void report(const char *what, double ours, double theirs)
{
    if (theirs < 0)
        std::printf("%-34s %9.1f ms   (reference program missing)\n", what, ours);
    else
        std::printf("%-34s %9.1f ms   reference %9.1f ms   ratio %.2f\n", what, ours, theirs, ours / theirs);
}

} // namespace

int main(int argc, char *argv[])
{
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    QTemporaryDir dir;
    const QString binaryPath = dir.filePath(QStringLiteral("random.bin"));
    const QString base64Path = dir.filePath(QStringLiteral("random.b64"));

    QByteArray bytes(megabytes * 1000 * 1000, Qt::Uninitialized);
    QRandomGenerator(42).fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    if (!writeFile(binaryPath, bytes) || !writeFile(base64Path, Base64Tools::encodeToBytes(bytes))) {
        std::fprintf(stderr, "Could not write the sample files.\n");
        return 1;
    }
    std::printf("%lld MB of random bytes\n", static_cast<long long>(megabytes));

    QByteArray sink;
    std::printf("\nAs the command line does it (file streamed in chunks where possible):\n");
    report("SHA-256, streamed", best([&] { sink = streamedHash(binaryPath, QStringLiteral("SHA-256")); }),
           external(QStringLiteral("sha256sum"), {binaryPath}));
    report("MD5, streamed", best([&] { sink = streamedHash(binaryPath, QStringLiteral("MD5")); }),
           external(QStringLiteral("md5sum"), {binaryPath}));
    report("Base64 encode, streamed", best([&] { sink = streamedBase64(binaryPath); }),
           external(QStringLiteral("base64"), {QStringLiteral("-w0"), binaryPath}));
    report("Base64 decode, streamed", best([&] { sink = streamedDecode(base64Path); }),
           external(QStringLiteral("base64"), {QStringLiteral("-d"), base64Path}));

    std::printf("\nAs the pages do it (everything in memory):\n");
    report("read the file only", best([&] { sink = readFile(binaryPath); }), -1);
    report("SHA-256",
           best([&] { sink = HashTools::digest(*HashAlgorithm::find(QStringLiteral("SHA-256")), bytes); }),
           -1);
    report("all eight digests", best([&] { sink = HashTools::digestsOfBytes(bytes)[0].hex.toLatin1(); }), -1);
    report("Base64 encode to bytes", best([&] { sink = Base64Tools::encodeToBytes(bytes); }), -1);
    const QByteArray encoded = Base64Tools::encodeToBytes(bytes);
    report("Base64 decode of bytes",
           best([&] { sink = Base64Tools::decodeBytes(encoded).value_or(QByteArray()); }), -1);
    const QByteArray quarter = bytes.left(bytes.size() / 4);
    report("Base64 encode to text, 1/4 size", best([&] { sink = Base64Tools::encode(quarter).toLatin1(); }),
           -1);
    const QString text = Base64Tools::encode(quarter);
    report("Base64 decode of text, 1/4 size",
           best([&] { sink = Base64Tools::decode(text).value_or(QByteArray()); }), -1);

    // Detection of a large text file: mostly ASCII with one invalid byte near the end.
    QByteArray latin(bytes.size(), 'a');
    for (qsizetype i = 80; i < latin.size(); i += 81)
        latin[i] = '\n';
    latin[latin.size() - 10] = char(0xE9);
    report("encoding detection, Latin-1 text",
           best([&] { sink = CharsetTools::detect(latin).reason.toLatin1(); }), -1);
    return 0;
}
