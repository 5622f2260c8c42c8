/*
 * Builds a word-wrapping, plain-text label whose text colour is written into its palette at
 * construction and again on each theme change.
 */
#include "ui/kit/components/Hint.h"

#include "ui/kit/components/KitStyle.h"

namespace dexaro {

Hint::Hint(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setFont(kitstyle::smallBody(this));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    kitstyle::followTheme(this, [this] {
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, Palette::current().muted);
        setPalette(colours);
    });
}

} // namespace dexaro
