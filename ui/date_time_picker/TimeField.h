#pragma once

#include <QLineEdit>

namespace dexaro {

// A two-digit box for hours, minutes or seconds: digits only, Arrow Up and
// Down step with wrap-around, and leaving the box writes the value back
// within 0 to `largest` with two digits.
class TimeField : public QLineEdit
{
    Q_OBJECT
public:
    TimeField(int value, int largest, const QString &accessibleLabel, QWidget *parent = nullptr);

    // The typed number kept within range; an empty or unreadable text counts as 0.
    int value() const;
    void setValue(int value);
    int largest() const { return m_largest; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_largest;
};

} // namespace dexaro
