#pragma once

#include <QWidget>

class QLabel;

namespace dexaro {

class KitButton;

// "Label: n" with "Decrease" and "Increase" buttons, between 1 and a maximum.
class CountStepper : public QWidget
{
    Q_OBJECT
public:
    CountStepper(const QString &label, int value, int maximum, QWidget *parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    int maximum() const { return m_maximum; }
    void setMaximum(int maximum);

    KitButton *decreaseButton() const { return m_decrease; }
    KitButton *increaseButton() const { return m_increase; }

signals:
    void valueChanged(int value);

private:
    void refresh();

    QString m_label;
    int m_value;
    int m_maximum;
    QLabel *m_text;
    KitButton *m_decrease;
    KitButton *m_increase;
};

} // namespace dexaro
