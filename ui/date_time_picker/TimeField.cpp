/*
 * Edits one two-digit part of a time. Typing may leave the text empty or too large for a while;
 * value() turns any text into a number in range, and stepping and leaving the box write that
 * number back.
 */
#include "ui/date_time_picker/TimeField.h"

#include "ui/kit/editor/CodeStyle.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace dexaro {

TimeField::TimeField(int value, int largest, const QString &accessibleLabel, QWidget *parent)
    : QLineEdit(parent)
    , m_largest(largest)
{
    setAccessibleName(accessibleLabel);
    // Limits characters, not range, and allows an empty box while typing. In a box up to 59, 75
    // can be typed and reads as 59.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), this));
    setMaxLength(2);
    setFixedWidth(48);
    setAlignment(Qt::AlignCenter);
    setFont(codeFont(18.0));
    setPlaceholderText(QStringLiteral("00"));
    setInputMethodHints(Qt::ImhDigitsOnly);
    setValue(value);
}

int TimeField::value() const
{
    bool ok = false;
    const int number = text().toInt(&ok);
    return ok ? qBound(0, number, m_largest) : 0;
}

void TimeField::setValue(int value)
{
    setText(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
}

void TimeField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // A typed value beyond the largest steps from the largest, not from its remainder.
        const int current = value();
        const int span = m_largest + 1;
        const int stepped = current + (event->key() == Qt::Key_Up ? 1 : -1);
        // Adding the span handles the negative remainder C++ gives when stepping below 0. For
        // hours, 23 up gives 24 % 24 = 0, and 0 down gives -1 + 24 = 23.
        setValue(((stepped % span) + span) % span);
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TimeField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A mouse press would clear a selection made now; select after it.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}

void TimeField::focusOutEvent(QFocusEvent *event)
{
    // Shows what value() was already reporting: "7" becomes "07", and an empty box "00".
    setValue(value());
    QLineEdit::focusOutEvent(event);
}

} // namespace dexaro
