#pragma once

#include <QAbstractButton>

namespace dexaro {

// The image pages' prominent buttons: filled in the accent colour (the main
// action of a page) or tonal (a soft accent tint), optionally with a glyph.
class ActionButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Look { filled, tonal };

    ActionButton(const QString &label, Look look, char16_t glyph = 0, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Look m_look;
    char16_t m_glyph;
    bool m_hovered = false;
};

} // namespace dexaro
