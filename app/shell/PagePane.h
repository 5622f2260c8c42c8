#pragma once

#include <QWidget>

namespace dexaro {

// The rounded pane (radius 12) that holds the header and the tool pages.
class PagePane : public QWidget
{
    Q_OBJECT
public:
    explicit PagePane(QWidget *parent = nullptr);

    static constexpr int radius = 12;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace dexaro
