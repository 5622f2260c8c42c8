#pragma once

#include "app/theme/Palette.h"

#include <QWidget>

namespace dexaro {

// Text of up to `maxLines` lines in a palette colour: wrapped at word
// boundaries, or anywhere inside a long unbroken word such as a file path,
// and cut with an ellipsis on the last line when even that does not fit.
// The full text is the tooltip while it is cut. Its height follows its width.
class LinesLabel : public QWidget
{
    Q_OBJECT
public:
    LinesLabel(int maxLines, QColor Palette::*role, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setRole(QColor Palette::*role);
    // The lines as shown at `width`, the last one elided when cut.
    QStringList linesAt(int width) const;
    bool isCut() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_maxLines;
    QColor Palette::*m_role;
    QString m_text;
};

} // namespace dexaro
