// The Hash Generator page hashing a large file, driven as a user does: the
// "Hash a file…" button answered by the file dialog's seam.
//   bench_hash_window [GIGABYTES]   (default 10; a sparse file in /tmp, removed afterwards)
// Prints the time taken, the memory above idle (peak resident set, VmHWM,
// reset once the page is idle) and the longest stall of the event loop,
// measured by a 5 ms timer.
#include "ui/encoding_views/FileHashJob.h"
#include "ui/encoding_views/HashView.h"
#include "ui/kit/Kit.h"
#include "ui/kit/components/FilledButton.h"
#include "ui/kit/files/PlatformServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <ctime>

using namespace dexaro;

namespace {

class ChosenFile : public PlatformServices
{
public:
    QString path;
    std::optional<QString> openFileName(QWidget *, const QString &) override { return path; }
    std::optional<QString> saveFileName(QWidget *, const QString &, const QString &) override { return {}; }
    void setClipboardText(const QString &) override {}
};

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Processor time used by the calling thread, in milliseconds.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5"); // resets VmHWM to the current resident set
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const double gigabytes = argc > 1 ? QByteArray(argv[1]).toDouble() : 10;
    QTemporaryDir dir(QStringLiteral("/tmp/bench_hash_window-XXXXXX"));
    ChosenFile dialog;
    dialog.path = dir.filePath(QStringLiteral("sparse.bin"));
    {
        QFile file(dialog.path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(gigabytes * 1e9))) {
            std::fprintf(stderr, "Could not make the sparse file.\n");
            return 1;
        }
    }
    PlatformServices::setInstance(&dialog);

    HashView view;
    view.resize(1100, 800);
    if (!qEnvironmentVariableIsSet("BENCH_HIDDEN"))
        view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        std::printf("(the window was not exposed; QPA %s)\n", qPrintable(QGuiApplication::platformName()));
    view.input()->setText(QStringLiteral("some text first"));
    QTest::qWait(1000);
    const qint64 idleKb = statusKb("VmRSS");
    resetPeak();

    QElapsedTimer sinceTick;
    qint64 longestStallMs = 0;
    int stallsOver50 = 0;
    // Whether a stall was work on the window's thread or a wait for the
    // processor: the thread's own processor time across the longest one.
    double cpuAtTick = threadCpuMs();
    double cpuInLongest = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 gap = sinceTick.restart();
        const double cpu = threadCpuMs();
        if (gap > longestStallMs) {
            longestStallMs = gap;
            cpuInLongest = cpu - cpuAtTick;
        }
        cpuAtTick = cpu;
        if (gap > 50)
            ++stallsOver50;
    });

    // The same measure with nothing to do first: what the machine's load
    // alone costs the event loop.
    sinceTick.start();
    ticker.start();
    QTest::qWait(5000);
    const qint64 idleStallMs = longestStallMs;
    const int idleStalls = stallsOver50;
    longestStallMs = 0;
    stallsOver50 = 0;

    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    QTest::mouseClick(view.hashFileButton(), Qt::LeftButton);
    QEventLoop loop;
    QObject::connect(view.fileJob(), &FileHashJob::finished, &loop, &QEventLoop::quit);
    QObject::connect(view.fileJob(), &FileHashJob::failed, &loop, &QEventLoop::quit);
    QObject::connect(view.fileJob(), &FileHashJob::cancelled, &loop, &QEventLoop::quit);
    loop.exec();
    ticker.stop();
    const double seconds = clock.elapsed() / 1000.0;

    const qint64 peakKb = statusKb("VmHWM");
    std::printf("hashed %.1f GB (all 8 digests) in %.1f s, %.0f MB/s; QPA %s\n", gigabytes, seconds,
                gigabytes * 1000 / seconds, qPrintable(QGuiApplication::platformName()));
    std::printf("SHA-256 row: %s\n", qPrintable(view.rows()[2]->value()));
    std::printf("memory: idle %.1f MB, peak %.1f MB, peak above idle %.1f MB (goal <= 64)\n", idleKb / 1024.0,
                peakKb / 1024.0, (peakKb - idleKb) / 1024.0);
    std::printf("idle event loop, 5 s before: longest stall %lld ms, %d stalls over 50 ms\n",
                static_cast<long long>(idleStallMs), idleStalls);
    {
        QFile load(QStringLiteral("/proc/loadavg"));
        if (load.open(QIODevice::ReadOnly))
            std::printf("load average at the end: %s", load.readAll().constData());
    }
    std::printf("event loop: longest stall %lld ms (goal <= 50), %d stalls over 50 ms; the window's thread "
                "ran %.1f ms of it\n",
                static_cast<long long>(longestStallMs), stallsOver50, cpuInLongest);
    return 0;
}
