#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

#include <functional>

namespace dexaro {

class JsonTreeState;
class SettingsFollower;
struct TreeNode;

// The virtualised tree: rows of one fixed height, of which only those on
// screen are painted. Click selects, a second click on the same row within
// 300 ms toggles it; the arrow keys walk the tree.
class JsonTreeList : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int doubleTapMs = 300;
    static constexpr int fadeMs = 200;

    explicit JsonTreeList(JsonTreeState *state, QWidget *parent = nullptr);

    int rowHeight() const { return m_rowHeight; }
    // The row's rectangle in viewport coordinates.
    QRect rowRect(int row) const;
    QRect arrowRect(int row) const;
    QRect expandAllRect() const;
    QRect collapseAllRect() const;
    int rowAt(int y) const;
    // "Expand all" or "Collapse all" over the root row's buttons, else empty.
    QString toolTipAt(const QPoint &point) const;
    void scrollToRow(int row, bool centre);

    // Milliseconds since an arbitrary start; tests may replace it.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

protected:
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // A row's background as painted: it moves from `from` to `to` over fadeMs.
    struct RowFade
    {
        QColor from;
        QColor to;
        qint64 start = 0;
    };

    QColor targetBackground(const TreeNode *node) const;
    QColor fadedBackground(RowFade &fade, const QColor &target, qint64 now) const;
    void updateRowHeight();
    void updateScrollRange();
    void tap(TreeNode *node);
    // Selects the row `row` kept within the rows; false when that is the
    // selected row already (at an end, the key is not handled).
    bool selectRowWithin(int row);
    int pageRows() const;

    JsonTreeState *m_state;
    SettingsFollower *m_settings;
    int m_rowHeight = 26;
    std::function<qint64()> m_clock;
    QElapsedTimer m_elapsed;
    TreeNode *m_lastTapNode = nullptr;
    qint64 m_lastTapMs = 0;
    QHash<const TreeNode *, RowFade> m_fades; // rows on screen at the last paint
    QTimer m_fadeTimer;
};

} // namespace dexaro
