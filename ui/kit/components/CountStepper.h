#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace dexaro {

class KitButton;

// "Label:" with the value in a small field that can be typed into, and
// "Decrease" and "Increase" buttons that repeat while held; between 1 and a
// maximum. Up and Down in the field step as well.
class CountStepper : public QWidget
{
    Q_OBJECT
public:
    CountStepper(const QString &label, int value, int maximum, QWidget *parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    int maximum() const { return m_maximum; }
    void setMaximum(int maximum);

    QLineEdit *field() const { return m_field; }
    KitButton *decreaseButton() const { return m_decrease; }
    KitButton *increaseButton() const { return m_increase; }

    // Delay before a held button repeats, and the time between repeats.
    static constexpr int repeatDelayMs = 400;
    static constexpr int repeatIntervalMs = 60;

signals:
    void valueChanged(int value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void commitField();

    QString m_label;
    int m_value;
    int m_maximum;
    QLabel *m_text;
    QLineEdit *m_field;
    KitButton *m_decrease;
    KitButton *m_increase;
};

} // namespace dexaro
