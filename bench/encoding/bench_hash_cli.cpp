// dexaro-cli hash against coreutils on the same file in the same run:
//   bench_hash_cli [MEGABYTES]   (default 1000; the file is made in /tmp and removed)
// Each program runs three times per algorithm, alternating, and the best wall
// time and the best CPU time (user + system of the child) are kept; on a
// shared machine CPU time is the steadier of the two.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

double childCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Timing
{
    double wallMs = 1e300;
    double cpuMs = 1e300;
    QByteArray output;
};

void runOnce(const QString &program, const QStringList &arguments, Timing &timing)
{
    QProcess process;
    const double cpuBefore = childCpuMs();
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    timing.wallMs = std::min(timing.wallMs, double(clock.nsecsElapsed()) / 1e6);
    timing.cpuMs = std::min(timing.cpuMs, childCpuMs() - cpuBefore);
    timing.output = process.readAllStandardOutput().left(128);
}

} // namespace

int main(int argc, char *argv[])
{
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000;
    QTemporaryDir dir(QStringLiteral("/tmp/bench_hash_cli-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("random.bin"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1 << 20, Qt::Uninitialized);
        QRandomGenerator random(42);
        for (qint64 written = 0; written < megabytes * 1000 * 1000; written += block.size()) {
            random.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
            file.write(block);
        }
    }
    std::printf("%lld MB of random bytes in %s; best of 3 runs each\n\n", static_cast<long long>(megabytes),
                qPrintable(dir.path()));
    std::printf("%-8s %12s %12s %12s %12s %8s %8s\n", "digest", "ours wall", "theirs wall", "ours cpu",
                "theirs cpu", "wall x", "cpu x");

    const struct
    {
        const char *name;
        const char *reference;
    } cases[] = {{"sha256", "sha256sum"}, {"md5", "md5sum"}, {"sha1", "sha1sum"}, {"sha512", "sha512sum"}};
    for (const auto &c : cases) {
        Timing ours, theirs;
        for (int run = 0; run < 3; ++run) {
            runOnce(QStringLiteral(DEXARO_CLI),
                    {QStringLiteral("hash"), QStringLiteral("-a"), QString::fromLatin1(c.name), path}, ours);
            runOnce(QString::fromLatin1(c.reference), {path}, theirs);
        }
        if (ours.output.left(32) != theirs.output.left(32))
            std::printf("%s: the digests differ!\n", c.name);
        std::printf("%-8s %10.0f ms %10.0f ms %10.0f ms %10.0f ms %8.2f %8.2f\n", c.name, ours.wallMs,
                    theirs.wallMs, ours.cpuMs, theirs.cpuMs, ours.wallMs / theirs.wallMs,
                    ours.cpuMs / theirs.cpuMs);
    }
    return 0;
}
