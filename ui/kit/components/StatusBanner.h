#pragma once

#include <QWidget>

class QLabel;

namespace dexaro {

// A rounded message box tinted red for errors and green otherwise, with
// an icon and selectable text.
class StatusBanner : public QWidget
{
    Q_OBJECT
public:
    explicit StatusBanner(const QString &message = {}, bool isError = true, QWidget *parent = nullptr);

    void setMessage(const QString &message, bool isError = true);
    QString message() const;
    bool isError() const { return m_isError; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void restyle();

    QLabel *m_icon;
    QLabel *m_text;
    bool m_isError = true;
};

} // namespace dexaro
