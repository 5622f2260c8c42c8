#pragma once

#include <QAbstractButton>

namespace dexaro {

// The page's main action: a 28-high button filled with the accent colour,
// with an optional icon glyph before its label.
class FilledButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit FilledButton(const QString &label, QWidget *parent = nullptr);
    FilledButton(const QString &label, char16_t glyph, QWidget *parent = nullptr);

    char16_t glyph() const { return m_glyph; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int iconSize = 18;
    static constexpr int iconGap = 6;
    char16_t m_glyph = 0;
};

} // namespace dexaro
