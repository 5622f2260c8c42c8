#pragma once

#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace dexaro {

class ElidedLabel;

// A titled column: a 40-high header row (title, then the header actions;
// on a second row under the title when both do not fit side by side),
// the body filling the rest and an optional footer that is shown only
// while the pane is at least 140 high.
class Pane : public QWidget
{
    Q_OBJECT
public:
    static constexpr int headerHeight = 40;
    static constexpr int footerMinimumHeight = 140;

    explicit Pane(const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // True while the header actions sit on a row of their own under the title.
    bool headerStacked() const { return m_stacked; }
    QString title() const;
    void addHeaderAction(QWidget *action);
    void setBody(QWidget *body);
    QWidget *body() const { return m_body; }
    void setFooter(QWidget *footer);
    QWidget *footer() const { return m_footer; }
    bool footerShown() const;

    // A pane may be squeezed to its header; the body gives way.
    QSize minimumSizeHint() const override { return {0, headerHeight}; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateFooter();
    void arrangeHeader(bool stacked);
    bool headerFits(int width) const;

    ElidedLabel *m_title;
    QWidget *m_headerBox = nullptr;
    QGridLayout *m_headerGrid = nullptr;
    QWidget *m_actions = nullptr;
    bool m_stacked = false;
    QHBoxLayout *m_header;
    QVBoxLayout *m_column;
    QWidget *m_body = nullptr;
    QWidget *m_footer = nullptr;
};

} // namespace dexaro
