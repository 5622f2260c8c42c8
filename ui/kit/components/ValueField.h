#pragma once

#include <QTextLayout>
#include <QWidget>

#include <functional>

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

    // Colours the text (e.g. syntax): `formatter` gets the text and the
    // cursor position and returns ranges in text positions. It runs on every
    // change of text or cursor and on refreshFormats(), but not while an
    // input method composes (its own formats show then). Undo, selection and
    // input handling stay the line edit's own.
    using Formatter = std::function<QList<QTextLayout::FormatRange>(const QString &text, int cursor)>;
    void setFormatter(Formatter formatter);
    void refreshFormats();

    // A compact text button ("Now" by default, 28 high) for the trailing slot.
    static KitButton *button(const QString &label = QStringLiteral("Now"), QWidget *parent = nullptr);

signals:
    void textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    Formatter m_formatter;
    bool m_applyingFormats = false;
    bool m_composing = false;
    QString m_formattedText; // what the formats were last made for
    int m_formattedCursor = -1;
    Hint *m_note;
    QWidget *m_trailing = nullptr;
};

} // namespace dexaro
