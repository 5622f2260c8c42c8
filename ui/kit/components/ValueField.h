#pragma once

#include <QWidget>

class QLineEdit;

namespace dexaro {

class Hint;
class KitButton;

// A single-line field in the code font at a fixed 13 px, with an optional
// note under it and an optional trailing control (e.g. ValueField::button).
class ValueField : public QWidget
{
    Q_OBJECT
public:
    explicit ValueField(const QString &hint = {}, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QString text() const;
    void setText(const QString &text);
    void setNote(const QString &note);
    QString note() const;
    void setTrailing(QWidget *trailing);

    // A compact text button ("Now" by default, 28 high) for the trailing slot.
    static KitButton *button(const QString &label = QStringLiteral("Now"), QWidget *parent = nullptr);

signals:
    void textChanged(const QString &text);

private:
    QLineEdit *m_edit;
    Hint *m_note;
    QWidget *m_trailing = nullptr;
};

} // namespace dexaro
