#pragma once

#include "app/theme/GlassPane.h"

namespace dexaro {

// The rounded glass pane (radius 12) that holds the header and the tool pages.
class PagePane : public GlassPane
{
    Q_OBJECT
public:
    explicit PagePane(QWidget *parent = nullptr);

    static constexpr int radius = 12;
};

} // namespace dexaro
