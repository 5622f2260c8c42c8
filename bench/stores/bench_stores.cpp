// What the stores cost on the UI thread and on disk: a burst of setting
// changes (each replaces the preferences file), and saving and reading back
// large inputs through the file content store.

#include "app/prefs/PreferencesStore.h"
#include "app/saved_inputs/FileContentStore.h"
#include "app/saved_inputs/SavedInputs.h"
#include "app/settings/AppSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace dexaro;

namespace {

// One temporary directory holds everything written here: first the preferences file of the
// settings burst, then the saved inputs at three sizes. Both measurements read one running timer
// twice, once when the calls have returned to the UI thread and once when the writing is done, so
// the second figure includes the first. The burst waits through the store itself, while the save
// is waited for by turning the event loop.
double ms(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

void settingsBurst(const QString &dir, int changes)
{
    PreferencesStore prefs(dir + QStringLiteral("/preferences.json"));
    // A realistic file: the index of a few hundred saved inputs beside the settings.
    QString index = QStringLiteral("[");
    for (int i = 0; i < 300; ++i)
        index +=
            QStringLiteral("{\"id\":\"sql-%1\",\"name\":\"Query %1\",\"savedAt\":\"2024-01-01T00:00:00Z\","
                           "\"preview\":\"select * from t where id = %1\",\"length\":120},")
                .arg(i);
    // Removes the comma after the last entry, which JSON does not allow before the closing
    // bracket.
    index.chop(1);
    index += u']';
    // Waiting here keeps the write of the index out of the burst timed below.
    prefs.setString(QStringLiteral("saved.sql"), index).waitForFinished();

    AppSettings settings({}, &prefs);
    QElapsedTimer ui;
    ui.start();
    // Even steps zoom out and odd ones zoom in, so the changes do not pile up in one direction.
    for (int i = 0; i < changes; ++i)
        i % 2 ? settings.zoomIn() : settings.zoomOut();
    const double onUiThread = ms(ui);
    prefs.waitForWrites();
    std::printf("%d font-size changes: %.2f ms on the UI thread, %.1f ms until all written\n", changes,
                onUiThread, ms(ui));
}

void saveAndRead(const QString &dir, qsizetype characters)
{
    auto files = std::make_shared<FileContentStore>(dir + QStringLiteral("/saved_inputs"));
    SavedInputs saved(files);
    // The line is 31 UTF-16 units long, so dividing by 32 lands a little under the request:
    // 1,048,576 gives 32,768 copies and 1,015,808 units. The report prints the real size.
    const QString text = QStringLiteral("{\"key\": \"value ✓\", \"n\": 12345}\n").repeated(characters / 32);
    QElapsedTimer timer;
    timer.start();
    QFuture<void> save =
        saved.save(Tool::jsonFormatter, QStringLiteral("big"), {{QStringLiteral("input"), text}});
    const double onUiThread = ms(timer);
    while (!save.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double written = ms(timer);
    timer.restart();
    QFuture<FieldMap> read = saved.read(saved.forTool(Tool::jsonFormatter).first());
    // result() blocks until the read has finished, so the timer read in the report covers the
    // whole read.
    const qsizetype length = read.result().value(QStringLiteral("input")).size();
    std::printf(
        "%lld characters: save %.2f ms on the UI thread, %.0f ms written and synced; read %.0f ms (%s)\n",
        static_cast<long long>(text.size()), onUiThread, written, ms(timer),
        length == text.size() ? "same length" : "LENGTH DIFFERS");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    settingsBurst(dir.path(), 200);
    for (qsizetype size : {qsizetype(1) << 20, qsizetype(10) << 20, qsizetype(50) << 20})
        saveAndRead(dir.path(), size);
    return 0;
}
