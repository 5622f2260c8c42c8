#pragma once

#include <QList>
#include <QWidget>

namespace dexaro {

// A titled row of colour circles of which one is selected (QR page).
class SwatchRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int titleWidth = 100;
    static constexpr int diameter = 28;
    static constexpr int gap = 8;

    SwatchRow(const QString &title, const QList<quint32> &colours, quint32 selected,
              QWidget *parent = nullptr);

    quint32 selected() const { return m_selected; }
    void setSelected(quint32 colour);
    const QList<quint32> &colours() const { return m_colours; }
    // The circle of colour `index`, in this widget's coordinates.
    QRect circleRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void chosen(quint32 colour);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_title;
    QList<quint32> m_colours;
    quint32 m_selected;
};

} // namespace dexaro
