/*
 * Builds the general settings page and keeps its controls in step with AppSettings. Data runs in a
 * loop: a click calls a setter on the settings, their changed signal calls refresh, and refresh
 * sets the controls from the stored values. The page holds no copy of a setting, so a change made
 * elsewhere shows up the same way. High contrast is the one outside input; it alters what the
 * transparency switch shows but not what is stored.
 */
#include "ui/settings_view/GeneralPage.h"

#include "app/settings/AppSettings.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/components/Segmented.h"
#include "ui/settings_view/SettingsPieces.h"

#include <QVBoxLayout>

namespace dexaro {
namespace {

// Only joins the text, so the plus key gives "Ctrl++" and an empty key would give a bare "Ctrl+".
QString shortcutLabel(const QString &key)
{
    return QStringLiteral("Ctrl+") + key;
}

// Describes the transparency switch while the user can change it; refresh swaps it with
// highContrastText.
const QString solidText =
    QStringLiteral("Solid panels instead of frosted glass. Easier to read, and faster on some machines.");
// Tells the user why the switch is on and cannot be changed while high contrast forces it.
const QString highContrastText = QStringLiteral("On while the system uses high contrast.");

} // namespace

// The settings are kept by reference and must outlive the page. An empty highContrast function is
// allowed: refresh then takes high contrast as off.
GeneralPage::GeneralPage(AppSettings &settings, std::function<bool()> highContrast, QWidget *parent)
    : QScrollArea(parent)
    , m_settings(settings)
    , m_highContrast(std::move(highContrast))
    , m_theme(new Segmented({QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")}))
    , m_transparency(new SmallSwitch)
    , m_lineNumbers(new SmallSwitch)
    , m_clipboardHints(new SmallSwitch)
    , m_fontSize(new FontSizeStepper(settings))
    , m_resetSplits(new KitButton(QStringLiteral("Reset all")))
{
    setObjectName(QStringLiteral("generalPage"));
    m_theme->setObjectName(QStringLiteral("themeChoice"));
    m_transparency->setObjectName(QStringLiteral("transparencySwitch"));
    m_lineNumbers->setObjectName(QStringLiteral("lineNumbersSwitch"));
    m_clipboardHints->setObjectName(QStringLiteral("clipboardHintsSwitch"));
    m_resetSplits->setObjectName(QStringLiteral("resetSplitsButton"));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);

    auto *appearance = new SettingsGroup;
    appearance->addRow(new SettingRow(QStringLiteral("Theme"), QString(), m_theme, false));
    // Kept as a member because refresh rewrites its description. It is not set in the initialiser
    // list, so it must be assigned before the first refresh below.
    m_transparencyRow =
        new SettingRow(QStringLiteral("Reduce transparency"), solidText, m_transparency, true);
    appearance->addRow(m_transparencyRow);

    auto *editor = new SettingsGroup;
    // Reads "Also Ctrl++, Ctrl+− and Ctrl+0."; the middle key is the true minus sign U+2212, not a
    // hyphen.
    const QString fontHint = QStringLiteral("Also ") + shortcutLabel(QStringLiteral("+")) +
                             QStringLiteral(", ") + shortcutLabel(QString(QChar(0x2212))) +
                             QStringLiteral(" and ") + shortcutLabel(QStringLiteral("0")) +
                             QStringLiteral(".");
    editor->addRow(new SettingRow(QStringLiteral("Font size"), fontHint, m_fontSize, false));
    editor->addRow(
        new SettingRow(QStringLiteral("Line numbers"),
                       QStringLiteral("In editors and outputs. Wrapped lines share their line's number."),
                       m_lineNumbers, true));

    auto *layout = new SettingsGroup;
    layout->addRow(new SettingRow(
        QStringLiteral("Pane sizes"),
        QStringLiteral(
            "Drag the divider between two panes to resize them; double-click it to even them out."),
        m_resetSplits, false));
    layout->addRow(
        new SettingRow(QStringLiteral("Suggest tools for the clipboard"),
                       QStringLiteral("When Dexaro gains focus, offer the tool for what you copied. "
                                      "The clipboard is read only then, and never leaves Dexaro."),
                       m_clipboardHints, true));

    column->addWidget(new SettingsGroupLabel(QStringLiteral("Appearance")));
    column->addWidget(appearance);
    column->addWidget(new SettingsGroupLabel(QStringLiteral("Editor")));
    column->addWidget(editor);
    column->addWidget(new SettingsGroupLabel(QStringLiteral("Layout")));
    column->addWidget(layout);
    column->addStretch(1);

    // The scroll area takes ownership of content here. The layout is already in place, as Qt
    // requires for the content to show.
    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    kitstyle::followTheme(this, [this] { kitstyle::styleScrollBars(this); });
    // Must stay after setWidget, which turns this property on; set earlier, it would be undone and
    // the content would paint an opaque background.
    content->setAutoFillBackground(false);

    // The array follows the order of the labels given to the Segmented control. The clamp keeps
    // the lookup in range: -1 would give system and 5 would give dark.
    connect(m_theme, &Segmented::activated, this, [this](int index) {
        static const ThemeMode modes[] = {ThemeMode::system, ThemeMode::light, ThemeMode::dark};
        m_settings.setThemeMode(modes[std::clamp(index, 0, 2)]);
    });
    // The switches use clicked, which fires for the user's action but not for setChecked. With
    // toggled, refresh showing the forced high contrast state would write it into the settings.
    connect(m_transparency, &QAbstractButton::clicked, this,
            [this](bool on) { m_settings.setReduceTransparency(on); });
    connect(m_lineNumbers, &QAbstractButton::clicked, this,
            [this](bool on) { m_settings.setLineNumbers(on); });
    connect(m_clipboardHints, &QAbstractButton::clicked, this,
            [this](bool on) { m_settings.setClipboardHints(on); });
    connect(m_resetSplits, &QAbstractButton::clicked, &m_settings, &AppSettings::resetSplits);
    connect(&m_settings, &AppSettings::changed, this, &GeneralPage::refresh);
    // No change has been signalled yet, so the controls get their first values from this call.
    refresh();
}

// Works in one direction only, from settings to controls, so it may be called at any time and any
// number of times.
void GeneralPage::refresh()
{
    // The cast relies on ThemeMode counting system, light, dark from 0, the same order as the
    // labels.
    m_theme->setCurrentIndex(static_cast<int>(m_settings.themeMode()));
    // High contrast forces solid surfaces; the stored choice is left alone.
    const bool highContrast = m_highContrast && m_highContrast();
    // Shows the surfaces in effect: stored off with high contrast on still shows as on. When high
    // contrast ends, the next refresh brings back the stored choice.
    m_transparency->setChecked(m_settings.reduceTransparency() || highContrast);
    m_transparency->setEnabled(!highContrast);
    m_transparencyRow->setDescription(highContrast ? highContrastText : solidText);
    m_lineNumbers->setChecked(m_settings.lineNumbers());
    m_clipboardHints->setChecked(m_settings.clipboardHints());
    m_resetSplits->setEnabled(m_settings.hasSplits());
}

} // namespace dexaro
