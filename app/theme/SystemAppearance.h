#pragma once

#include <QObject>

#include <optional>

namespace dexaro {

// What the operating system asks of the app's look: a dark colour scheme
// and high contrast. Tests can pin either answer.
class SystemAppearance : public QObject
{
    Q_OBJECT
public:
    static SystemAppearance &instance();

    bool prefersDark() const;
    bool highContrast() const;

    // Pins an answer until reset with std::nullopt; emits changed().
    void overrideDark(std::optional<bool> dark);
    void overrideHighContrast(std::optional<bool> highContrast);

signals:
    void changed();

private:
    SystemAppearance();
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool m_platformDark = false;
    std::optional<bool> m_darkOverride;
    std::optional<bool> m_contrastOverride;
};

// True when the system asks for high contrast; the settings dialog locks
// the reduced-transparency switch on this.
bool systemHighContrast();

} // namespace dexaro
