#pragma once

#include "app/theme/Palette.h"

#include <QWidget>

namespace dexaro {

// One line of text in a palette colour, cut with an ellipsis when it does not fit.
class ThemedLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ThemedLabel(const QString &text = QString(), QColor Palette::*role = &Palette::text,
                         QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setRole(QColor Palette::*role);
    void setAlignment(Qt::Alignment alignment);
    // Whole text on several lines instead of one elided line.
    void setWordWrap(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wordWrap; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor Palette::*m_role;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wordWrap = false;
};

} // namespace dexaro
