#pragma once

#include <QFuture>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace dexaro {

class PreferencesStore;

enum class ThemeMode { system, light, dark };

struct AppSettingsValues
{
    ThemeMode themeMode = ThemeMode::system;
    double fontSize = 13;
    bool lineNumbers = true;
    bool reduceTransparency = false;
    bool sidebarCollapsed = false;
    // Offer a tool for what the clipboard holds when the window gains focus.
    bool clipboardHints = true;
    // The window's place when it last closed (see WindowPlacement), or empty.
    QString windowPlacement = {};
    // Ids of the command palette's entries, most recently used first.
    QStringList recentCommands = {};
    QMap<QString, double> splits;
};

// App-wide settings. Every change is applied in memory, announced through
// changed(), and then written to the preferences store without waiting.
class AppSettings : public QObject
{
    Q_OBJECT
public:
    using Values = AppSettingsValues;

    static constexpr double defaultFontSize = 13;
    static constexpr double minFontSize = 10;
    static constexpr double maxFontSize = 24;

    explicit AppSettings(Values values = {}, PreferencesStore *prefs = nullptr, QObject *parent = nullptr);

    // What load() found: the values, the store to keep writing to (none when
    // the preferences could not be opened) and the keys whose stored value was
    // malformed and fell back to its default.
    struct Loaded
    {
        Values values;
        PreferencesStore *prefs = nullptr;
        QStringList malformed;
    };
    // Reads every key from `prefs`. Never fails: a malformed value gives that
    // key's default (one log line each); a store that cannot be opened gives
    // the defaults without a store. Safe on a worker thread.
    static Loaded readStored(PreferencesStore *prefs);
    static QFuture<Loaded> load(PreferencesStore *prefs);

    // A JSON object of tool name to fraction; entries outside (0, 1) and
    // anything that is not such an object are dropped.
    static QMap<QString, double> decodeSplits(const std::optional<QString> &stored);
    static QString themeName(ThemeMode mode);

    // Not a number or infinite gives 13; anything else is clamped to 10..24.
    static double clampFontSize(double size);

    ThemeMode themeMode() const { return m_values.themeMode; }
    double fontSize() const { return m_values.fontSize; }
    bool lineNumbers() const { return m_values.lineNumbers; }
    bool reduceTransparency() const { return m_values.reduceTransparency; }
    bool sidebarCollapsed() const { return m_values.sidebarCollapsed; }
    const QMap<QString, double> &splits() const { return m_values.splits; }
    bool clipboardHints() const { return m_values.clipboardHints; }
    const QString &windowPlacement() const { return m_values.windowPlacement; }
    const QStringList &recentCommands() const { return m_values.recentCommands; }
    PreferencesStore *prefs() const { return m_prefs; }

    // Keys whose stored value was malformed: the next write of any setting
    // also writes their current values, so the file heals.
    void repairAtNextWrite(const QStringList &keys) { m_repairs = keys; }

    void setThemeMode(ThemeMode mode);
    void setFontSize(double size);
    void setLineNumbers(bool on);
    void setReduceTransparency(bool on);
    void setSidebarCollapsed(bool collapsed);
    void setClipboardHints(bool on);
    void setWindowPlacement(const QString &placement);
    // Moves `id` to the front of the recent commands, keeping at most 20.
    void noteCommandUsed(const QString &id);

    void zoomIn();
    void zoomOut();
    void resetZoom();

    std::optional<double> split(const QString &toolName) const;
    void setSplit(const QString &toolName, std::optional<double> fraction);
    bool hasSplits() const;
    void resetSplits();

    // The settings of the nearest ancestor that carries a scope, else the
    // process-wide defaults (all defaults, no store).
    static AppSettings &of(const QWidget *widget);
    static void setScope(QWidget *widget, AppSettings *settings);
    static AppSettings &defaults();

signals:
    void changed();

private:
    void persist(const QString &key);
    QFuture<void> write(const QString &key);

    Values m_values;
    QStringList m_repairs;
    PreferencesStore *m_prefs = nullptr;
};

} // namespace dexaro
