/*
 * Offers a choice among labels and reports it by index, or as the item itself when built through
 * of(). activated follows a choice made through choose; currentIndexChanged follows a change of
 * index in setCurrentIndex, whoever called it. The strip is a friend because it reads the labels
 * and index and calls the private choose.
 */
#pragma once

#include <QScrollArea>
#include <QStringList>

#include <functional>

namespace dexaro {

class SegmentStrip;

// A row of segments with exactly one selected; scrolls sideways when it
// does not fit.
class Segmented : public QScrollArea
{
    Q_OBJECT
public:
    explicit Segmented(const QStringList &labels = {}, int current = 0, QWidget *parent = nullptr);

    // The connection keeps its own copies of items and onChange. A later setItems does not alter
    // them, so new labels must still match the original items by index.
    template <typename T>
    static Segmented *of(const QList<T> &items, std::function<QString(const T &)> label, const T &selected,
                         std::function<void(const T &)> onChange, QWidget *parent = nullptr)
    {
        QStringList labels;
        for (const T &item : items)
            labels << label(item);
        // A selected value that is not in items gives -1, which becomes index 0.
        auto *segmented = new Segmented(labels, std::max<int>(0, int(items.indexOf(selected))), parent);
        QObject::connect(segmented, &Segmented::activated, segmented,
                         [items, onChange](int index) { onChange(items.at(index)); });
        return segmented;
    }

    void setItems(const QStringList &labels);
    const QStringList &items() const { return m_labels; }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // The segment's rectangle inside the strip, for tests and accessibility.
    QRect segmentRect(int index) const;
    QWidget *strip() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void activated(int index);
    void currentIndexChanged(int index);

private:
    void offerChoicesAsActions();
    friend class SegmentStrip;
    void choose(int index);

    QStringList m_labels;
    int m_current = 0;
    SegmentStrip *m_strip;
};

} // namespace dexaro
