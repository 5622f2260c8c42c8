#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace dexaro {

// One figure of the word counter: the value large, its label below.
class StatTile : public QWidget
{
    Q_OBJECT
public:
    StatTile(const QString &label, QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const;
    QString label() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_value;
    QLabel *m_label;
};

// Tiles in rows: four per row when wider than 700, two otherwise, 10 apart.
class StatTiles : public QWidget
{
    Q_OBJECT
public:
    static constexpr int gap = 10;
    static constexpr int wideThreshold = 700;

    explicit StatTiles(const QStringList &labels, QWidget *parent = nullptr);

    StatTile *tile(int index) const { return m_tiles.at(index); }
    int count() const { return int(m_tiles.size()); }
    int columns() const { return columnsFor(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static int columnsFor(int width) { return width > wideThreshold ? 4 : 2; }
    int tileHeight() const;
    void relayout();

    QList<StatTile *> m_tiles;
};

} // namespace dexaro
