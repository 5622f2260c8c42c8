#pragma once

#include <QList>
#include <QWidget>

#include <optional>

namespace dexaro {

class SplitHandle;
class SettingsFollower;

// The tool's name whose split fraction a widget shares: the tool scope the
// shell puts around every page. Nothing outside a tool page.
struct SplitScope
{
    static std::optional<QString> maybeOf(const QWidget *widget);
};

// Two panes side by side with a draggable handle from `breakpoint` pixels
// of width, stacked below it. The first pane's share is remembered per tool
// through AppSettings::setSplit (one write per drag); a double click on the
// handle resets it to halves.
class AdaptiveSplit : public QWidget
{
    Q_OBJECT
public:
    static constexpr int defaultBreakpoint = 720;
    static constexpr int handleThickness = 16;
    static constexpr int stackedGap = 12;
    static constexpr int minimumPaneWidth = 160;
    static constexpr double defaultFraction = 0.5;

    explicit AdaptiveSplit(QWidget *parent = nullptr);
    AdaptiveSplit(QWidget *first, QWidget *second, QWidget *parent = nullptr);

    void addWidget(QWidget *pane);
    const QList<QWidget *> &panes() const { return m_panes; }
    void setBreakpoint(int width);

    bool isSideBySide() const;
    SplitHandle *handle() const { return m_handle; }
    // The first pane's share used by the last layout (after clamping).
    double fraction() const { return m_lastFraction; }

    // Handle callbacks, public so the handle (and tests) can drive them.
    void dragBy(double dx);
    void endDrag();
    void resetFraction();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void relayout();
    double storedFraction() const;

    QList<QWidget *> m_panes;
    SplitHandle *m_handle;
    SettingsFollower *m_settings;
    int m_breakpoint = defaultBreakpoint;
    std::optional<double> m_dragFraction;
    std::optional<double> m_localFraction;
    double m_lastFraction = defaultFraction;
    double m_lastAvailable = 0;
    double m_lastMinimum = 0.5;
};

} // namespace dexaro
