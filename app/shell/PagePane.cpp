/*
 * The constructor passes its radius to GlassPane and sets an object name for lookup.
 */
#include "app/shell/PagePane.h"

namespace dexaro {

PagePane::PagePane(QWidget *parent)
    : GlassPane(parent, radius)
{
    setObjectName(QStringLiteral("pagePane"));
}

} // namespace dexaro
