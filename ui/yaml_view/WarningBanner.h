#pragma once

#include <QWidget>

class QLabel;

namespace dexaro {

// A rounded box tinted in the theme's warning colour listing what a
// conversion could not carry over exactly; the result itself is still shown.
class WarningBanner : public QWidget
{
    Q_OBJECT
public:
    explicit WarningBanner(QWidget *parent = nullptr);

    void setWarnings(const QStringList &warnings);
    QString text() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void restyle();

    QLabel *m_icon;
    QLabel *m_text;
};

} // namespace dexaro
