#pragma once

#include <QScrollArea>

#include <functional>

namespace dexaro {

class AppSettings;
class FontSizeStepper;
class KitButton;
class Segmented;
class SettingRow;
class SmallSwitch;

// Theme, transparency, font size, line numbers and pane sizes. Every
// control writes through at once and the page redraws from the settings.
class GeneralPage : public QScrollArea
{
    Q_OBJECT
public:
    // `highContrast` tells whether the system asks for high contrast.
    GeneralPage(AppSettings &settings, std::function<bool()> highContrast, QWidget *parent = nullptr);

    Segmented *theme() const { return m_theme; }
    SmallSwitch *transparency() const { return m_transparency; }
    SettingRow *transparencyRow() const { return m_transparencyRow; }
    SmallSwitch *lineNumbers() const { return m_lineNumbers; }
    SmallSwitch *clipboardHints() const { return m_clipboardHints; }
    FontSizeStepper *fontSize() const { return m_fontSize; }
    KitButton *resetSplits() const { return m_resetSplits; }

    void refresh();

private:
    AppSettings &m_settings;
    std::function<bool()> m_highContrast;
    Segmented *m_theme;
    SmallSwitch *m_transparency;
    SettingRow *m_transparencyRow;
    SmallSwitch *m_lineNumbers;
    SmallSwitch *m_clipboardHints;
    FontSizeStepper *m_fontSize;
    KitButton *m_resetSplits;
};

} // namespace dexaro
