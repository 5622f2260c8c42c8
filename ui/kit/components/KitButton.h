#pragma once

#include <QAbstractButton>

namespace dexaro {

// The kit's compact buttons: a text button, an icon button (the label is
// its tooltip and accessible name) or an icon with a label. 28 high,
// rounded, tinted on hover, in the theme's colours.
class KitButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Look { text, icon, iconText };

    static constexpr int buttonHeight = 28;
    static constexpr int iconSize = 18;

    KitButton(const QString &label, char16_t glyph, Look look, QWidget *parent = nullptr);
    // A text button.
    explicit KitButton(const QString &label, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString label() const { return m_label; }
    void setGlyph(char16_t glyph);
    char16_t glyph() const { return m_glyph; }
    Look look() const { return m_look; }
    void setLook(Look look);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QString m_label;
    char16_t m_glyph = 0;
    Look m_look;
    // The focus ring shows only when focus came from the keyboard.
    bool m_keyboardFocus = false;
};

} // namespace dexaro
