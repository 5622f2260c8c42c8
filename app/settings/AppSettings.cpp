/*
 * Holds the application's settings in m_values and mirrors each change to the preferences store.
 * readStored loads them on a worker, replacing bad values with defaults and listing their keys as
 * malformed. A setter ignores an unchanged value; otherwise it stores the new one, emits changed()
 * if the setting is a visible one, and calls persist, which writes that key from m_values. Widgets
 * reach the instance that applies to them through of(), which searches their parent chain.
 */
#include "app/settings/AppSettings.h"

#include "app/prefs/PreferencesStore.h"
#include "app/prefs/WorkerTask.h"
#include "core/errors/ToolException.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace dexaro {
namespace {

// Shared by setScope and of(), which find each other only through this property name.
const char *const scopeProperty = "dexaroAppSettings";

const QString themeKey = QStringLiteral("settings.theme");
const QString fontSizeKey = QStringLiteral("settings.fontSize");
const QString lineNumbersKey = QStringLiteral("settings.lineNumbers");
const QString reduceTransparencyKey = QStringLiteral("settings.reduceTransparency");
const QString sidebarCollapsedKey = QStringLiteral("settings.sidebarCollapsed");
const QString splitsKey = QStringLiteral("settings.splits");
const QString clipboardHintsKey = QStringLiteral("settings.clipboardHints");
const QString windowPlacementKey = QStringLiteral("window.placement");
const QString recentCommandsKey = QStringLiteral("palette.recent");
// Applied both when loading and when noting a command, so an overlong stored list is cut as well.
constexpr qsizetype maxRecentCommands = 20;

// An absent or unknown name means the system theme; readStored tells the two apart afterwards.
ThemeMode themeFromName(const std::optional<QString> &name)
{
    if (name == QStringLiteral("light"))
        return ThemeMode::light;
    if (name == QStringLiteral("dark"))
        return ThemeMode::dark;
    return ThemeMode::system;
}

} // namespace

AppSettings::AppSettings(Values values, PreferencesStore *prefs, QObject *parent)
    : QObject(parent)
    , m_values(std::move(values))
    , m_prefs(prefs)
{
    // readStored passes the stored size on unchecked, so this is where a value out of range is
    // corrected.
    m_values.fontSize = clampFontSize(m_values.fontSize);
}

AppSettings::Loaded AppSettings::readStored(PreferencesStore *prefs)
{
    if (!prefs)
        return {};
    try {
        // If opening fails, the result holds no store, so this session's changes are not written
        // over settings that could not be read.
        prefs->open();
    } catch (...) {
        qWarning().noquote() << QStringLiteral("App settings unavailable: ") +
                                    errorMessage(std::current_exception());
        return {};
    }
    // Each key on its own: one malformed value falls back to its own default.
    Loaded loaded;
    loaded.prefs = prefs;
    // Takes the getter as a member pointer so that one handler serves every value type. An absent
    // key and a throwing getter both give nullopt, but only the latter marks the key as malformed.
    const auto read = [&](const QString &key, auto getter) -> decltype((prefs->*getter)(key)) {
        try {
            return (prefs->*getter)(key);
        } catch (...) {
            qWarning().noquote() << QStringLiteral("App setting reset to its default: ") +
                                        errorMessage(std::current_exception());
            loaded.malformed.append(key);
            return std::nullopt;
        }
    };
    Values &values = loaded.values;
    const std::optional<QString> theme = read(themeKey, &PreferencesStore::getString);
    values.themeMode = themeFromName(theme);
    // Turning the mode back into its name exposes unknown text: "blue" becomes system, and
    // "system" differs from "blue". An absent theme is not malformed.
    if (theme && themeName(values.themeMode) != *theme)
        loaded.malformed.append(themeKey);
    values.fontSize = read(fontSizeKey, &PreferencesStore::getDouble).value_or(defaultFontSize);
    values.lineNumbers = read(lineNumbersKey, &PreferencesStore::getBool).value_or(true);
    values.reduceTransparency = read(reduceTransparencyKey, &PreferencesStore::getBool).value_or(false);
    values.sidebarCollapsed = read(sidebarCollapsedKey, &PreferencesStore::getBool).value_or(false);
    values.clipboardHints = read(clipboardHintsKey, &PreferencesStore::getBool).value_or(true);
    values.windowPlacement = read(windowPlacementKey, &PreferencesStore::getString).value_or(QString());
    values.recentCommands = read(recentCommandsKey, &PreferencesStore::getStringList)
                                .value_or(QStringList())
                                .mid(0, maxRecentCommands);
    const std::optional<QString> splits = read(splitsKey, &PreferencesStore::getString);
    values.splits = decodeSplits(splits);
    // Only text that is not a JSON object marks the key. Single bad entries inside an object are
    // dropped by decodeSplits without marking it.
    if (splits && !QJsonDocument::fromJson(splits->toUtf8()).isObject())
        loaded.malformed.append(splitsKey);
    return loaded;
}

QFuture<AppSettings::Loaded> AppSettings::load(PreferencesStore *prefs)
{
    // The worker keeps only the raw pointer, so prefs must live until the future is finished.
    return runOnWorker([prefs] { return readStored(prefs); });
}

// Keeps the usable entries and drops the rest: {"a":0.4,"b":1,"c":"x"} gives only a. Absent or
// malformed text gives an empty map.
QMap<QString, double> AppSettings::decodeSplits(const std::optional<QString> &stored)
{
    QMap<QString, double> splits;
    if (!stored)
        return splits;
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    if (!document.isObject())
        return splits;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it->isDouble())
            continue;
        const double fraction = it->toDouble();
        if (fraction > 0 && fraction < 1)
            splits.insert(it.key(), fraction);
    }
    return splits;
}

// These names are the stored form that themeFromName reads back, so both functions must change
// together.
QString AppSettings::themeName(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    case ThemeMode::system:
        break;
    }
    return QStringLiteral("system");
}

double AppSettings::clampFontSize(double size)
{
    // std::clamp would let NaN through, and infinity would become a limit; both give the default
    // instead.
    if (!std::isfinite(size))
        return defaultFontSize;
    return std::clamp(size, minFontSize, maxFontSize);
}

// The order matters here and in the other setters: the value is in place before changed() is
// emitted, so slots read the new one. The early return also stops a slot that sets the same value
// again from causing another signal.
void AppSettings::setThemeMode(ThemeMode mode)
{
    if (m_values.themeMode == mode)
        return;
    m_values.themeMode = mode;
    emit changed();
    persist(themeKey);
}

void AppSettings::setFontSize(double size)
{
    // Clamping before the comparison means that a step beyond a limit already reached neither
    // signals nor writes.
    size = clampFontSize(size);
    if (m_values.fontSize == size)
        return;
    m_values.fontSize = size;
    emit changed();
    persist(fontSizeKey);
}

void AppSettings::setLineNumbers(bool on)
{
    if (m_values.lineNumbers == on)
        return;
    m_values.lineNumbers = on;
    emit changed();
    persist(lineNumbersKey);
}

void AppSettings::setReduceTransparency(bool on)
{
    if (m_values.reduceTransparency == on)
        return;
    m_values.reduceTransparency = on;
    emit changed();
    persist(reduceTransparencyKey);
}

void AppSettings::setSidebarCollapsed(bool collapsed)
{
    if (m_values.sidebarCollapsed == collapsed)
        return;
    m_values.sidebarCollapsed = collapsed;
    emit changed();
    persist(sidebarCollapsedKey);
}

void AppSettings::setClipboardHints(bool on)
{
    if (m_values.clipboardHints == on)
        return;
    m_values.clipboardHints = on;
    emit changed();
    persist(clipboardHintsKey);
}

void AppSettings::setWindowPlacement(const QString &placement)
{
    if (m_values.windowPlacement == placement)
        return;
    // Not a visible setting: no changed() for the pages to react to.
    m_values.windowPlacement = placement;
    persist(windowPlacementKey);
}

// Moves the id to the front without duplicates: using c with [a, b, c] gives [c, a, b]. The oldest
// id drops out beyond the limit. No changed() is emitted.
void AppSettings::noteCommandUsed(const QString &id)
{
    QStringList recent = m_values.recentCommands;
    recent.removeAll(id);
    recent.prepend(id);
    recent = recent.mid(0, maxRecentCommands);
    // Using the most recent command again leaves the list as it was, so nothing is written.
    if (recent == m_values.recentCommands)
        return;
    m_values.recentCommands = recent;
    persist(recentCommandsKey);
}

// The zoom steps go through setFontSize and so inherit its limits, signal and saving.
void AppSettings::zoomIn()
{
    setFontSize(m_values.fontSize + 1);
}
void AppSettings::zoomOut()
{
    setFontSize(m_values.fontSize - 1);
}
void AppSettings::resetZoom()
{
    setFontSize(defaultFontSize);
}

// Gives nullopt for a tool without a fraction of its own, which leaves the default to the caller.
std::optional<double> AppSettings::split(const QString &toolName) const
{
    const auto it = m_values.splits.constFind(toolName);
    if (it == m_values.splits.constEnd())
        return std::nullopt;
    return *it;
}

// A fraction replaces the tool's stored one, and nullopt removes it.
void AppSettings::setSplit(const QString &toolName, std::optional<double> fraction)
{
    // Fractions outside (0, 1) would break the panes' layout; they are not kept.
    if (fraction && !(*fraction > 0 && *fraction < 1))
        return;
    // Comparing optionals also covers removing a split that does not exist.
    if (split(toolName) == fraction)
        return;
    if (fraction)
        m_values.splits.insert(toolName, *fraction);
    else
        m_values.splits.remove(toolName);
    emit changed();
    persist(splitsKey);
}

bool AppSettings::hasSplits() const
{
    return !m_values.splits.isEmpty();
}

void AppSettings::resetSplits()
{
    if (m_values.splits.isEmpty())
        return;
    m_values.splits.clear();
    emit changed();
    persist(splitsKey);
}

// The search starts at the widget itself and the nearest scope wins. A property holding a null or
// foreign object is passed over, and a null widget leads straight to the defaults.
AppSettings &AppSettings::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant scope = w->property(scopeProperty);
        if (scope.isValid()) {
            if (auto *settings = qobject_cast<AppSettings *>(scope.value<QObject *>()))
                return *settings;
        }
    }
    return defaults();
}

void AppSettings::setScope(QWidget *widget, AppSettings *settings)
{
    // Only a plain pointer is stored: the widget does not own the settings, which must outlive any
    // lookup through it. It is stored as QObject *, the type of() asks for.
    widget->setProperty(scopeProperty, QVariant::fromValue<QObject *>(settings));
}

AppSettings &AppSettings::defaults()
{
    // Created on first use and never deleted, so references handed out stay valid until the
    // process ends.
    static AppSettings *settings = new AppSettings();
    return *settings;
}

// Writes the changed key and, on the first call that reaches the store, also the keys waiting in
// m_repairs. Failures are logged and do not undo the change in m_values.
void AppSettings::persist(const QString &key)
{
    if (!m_prefs)
        return;
    logFailure(write(key), QStringLiteral("Could not save app settings: "));
    // The exchange empties m_repairs before the loop, so each repair is attempted once, even if
    // its write fails.
    for (const QString &repair : std::exchange(m_repairs, {})) {
        // This key was already written above with the same value.
        if (repair != key)
            logFailure(write(repair), QStringLiteral("Could not save app settings: "));
    }
}

// Takes the value from m_values at the time of the call, so a repair stores what is in use now.
// Any key without a branch of its own ends up at the splits below, so a new setting needs one.
QFuture<void> AppSettings::write(const QString &key)
{
    if (key == themeKey)
        return m_prefs->setString(key, themeName(m_values.themeMode));
    if (key == fontSizeKey)
        return m_prefs->setDouble(key, m_values.fontSize);
    if (key == lineNumbersKey)
        return m_prefs->setBool(key, m_values.lineNumbers);
    if (key == reduceTransparencyKey)
        return m_prefs->setBool(key, m_values.reduceTransparency);
    if (key == sidebarCollapsedKey)
        return m_prefs->setBool(key, m_values.sidebarCollapsed);
    if (key == clipboardHintsKey)
        return m_prefs->setBool(key, m_values.clipboardHints);
    if (key == windowPlacementKey)
        return m_prefs->setString(key, m_values.windowPlacement);
    if (key == recentCommandsKey)
        return m_prefs->setStringList(key, m_values.recentCommands);
    // The whole map, so concurrent writes never lose an entry.
    QJsonObject object;
    for (auto it = m_values.splits.cbegin(); it != m_values.splits.cend(); ++it)
        object.insert(it.key(), it.value());
    return m_prefs->setString(splitsKey,
                              QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

} // namespace dexaro
