#pragma once

#include <QWidget>

class QAbstractScrollArea;
class QToolButton;

namespace dexaro {

// A one-pixel line in the palette's border colour.
class Divider : public QWidget
{
    Q_OBJECT
public:
    explicit Divider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A flat button showing one icon glyph in the palette's muted colour.
QToolButton *glyphButton(char16_t glyph, int size, const QString &tooltip, QWidget *parent);

// A slim vertical scroll bar in the palette's colours, kept in step with the theme.
void useSlimScrollBar(QAbstractScrollArea *area);

} // namespace dexaro
