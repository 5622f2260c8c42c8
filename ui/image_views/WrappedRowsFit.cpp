/*
 * Watches a bar's resize and layout events and raises its minimum height to what its layout needs
 * at the current width.
 */
#include "ui/image_views/WrappedRowsFit.h"

#include <QEvent>
#include <QWidget>

namespace dexaro {
namespace {

class RowsFit : public QObject
{
public:
    explicit RowsFit(QWidget *bar)
        : QObject(bar)
        , m_bar(bar)
    {
        bar->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
            const int needed = m_bar->heightForWidth(m_bar->width());
            // setMinimumHeight causes further layout events, so an unchanged height must be
            // skipped to end the cycle. Without height-for-width the result is -1 and nothing is
            // set.
            if (needed > 0 && needed != m_bar->minimumHeight())
                m_bar->setMinimumHeight(needed);
        }
        return false;
    }

private:
    QWidget *m_bar;
};

} // namespace

void keepWrappedRowsVisible(QWidget *bar)
{
    // The bar is the parent and deletes the filter with itself.
    new RowsFit(bar);
}

} // namespace dexaro
