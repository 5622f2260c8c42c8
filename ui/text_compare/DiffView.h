#pragma once

#include "ui/text_compare/TextComparison.h"

#include <QAbstractScrollArea>
#include <QCache>

namespace dexaro {

class SettingsFollower;

// The differences of two texts, side by side or inline: removed lines on
// red, added lines on green, the changed characters of paired lines marked
// more strongly. Only the rows on screen are laid out and painted, and the
// changed characters are found for those rows only, so a comparison of any
// size shows at once.
class DiffView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit DiffView(QWidget *parent = nullptr);

    void setComparison(TextComparisonPtr comparison);
    const TextComparisonPtr &comparison() const { return m_comparison; }

    void setLayoutMode(DiffLayout layout);
    DiffLayout layoutMode() const { return m_layout; }

    // The change block shown as current (-1 for none); scrolls it into view.
    void setCurrentBlock(qsizetype block);
    qsizetype currentBlock() const { return m_current; }

    qsizetype rowCount() const;
    qsizetype firstVisibleRow() const;
    int rowHeight() const;

    // What a row shows: the text of each side (display form) and the
    // ranges marked as changed in it, as painted.
    struct Cell
    {
        QString text;
        QList<TextRange> marks;
        bool present = false;
    };
    Cell cellOf(const DiffRow &row, bool rightSide) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void relayout();
    double charWidth() const;
    int numberWidth() const;
    const InlineChanges &inlineChangesOf(qsizetype left, qsizetype right) const;
    void paintCell(QPainter &painter, const QRect &area, const DiffRow &row, bool rightSide,
                   bool numbersBoth);

    TextComparisonPtr m_comparison;
    DiffLayout m_layout = DiffLayout::sideBySide;
    qsizetype m_current = -1;
    SettingsFollower *m_settings;
    mutable QCache<quint64, InlineChanges> m_inline{2048};
    Qt::FocusReason m_focusReason = Qt::OtherFocusReason;
};

} // namespace dexaro
