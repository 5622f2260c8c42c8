/*
 * Keeps one whole number between 1 and a maximum and lets buttons, typing and arrow keys change
 * it. These routes all end in setValue(), which clamps, refreshes the widgets and announces real
 * changes. refresh() is the one place that brings the field text, field width and button states in
 * line with the value.
 */
#include "ui/kit/components/CountStepper.h"

#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/KitStyle.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace dexaro {

// m_value is declared before m_maximum and so is initialised first, which is why its clamp works
// the maximum out again instead of reading the member. A maximum of 0 or less counts as 1.
CountStepper::CountStepper(const QString &label, int value, int maximum, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_value(std::clamp(value, 1, std::max(1, maximum)))
    , m_maximum(std::max(1, maximum))
    , m_text(new QLabel(label + QStringLiteral(":")))
    , m_field(new QLineEdit)
    , m_decrease(new KitButton(QStringLiteral("Decrease"), glyph::remove, KitButton::Look::icon))
    , m_increase(new KitButton(QStringLiteral("Increase"), glyph::add, KitButton::Look::icon))
{
    m_decrease->setObjectName(QStringLiteral("decrease"));
    m_increase->setObjectName(QStringLiteral("increase"));
    m_field->setObjectName(QStringLiteral("countField"));
    m_field->setAccessibleName(label);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setValidator(new QIntValidator(0, m_maximum, m_field));
    m_field->installEventFilter(this);
    for (KitButton *button : {m_decrease, m_increase}) {
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(repeatDelayMs);
        button->setAutoRepeatInterval(repeatIntervalMs);
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_text);
    row->addSpacing(4);
    row->addWidget(m_field);
    row->addSpacing(2);
    row->addWidget(m_decrease);
    row->addWidget(m_increase);
    connect(m_decrease, &QAbstractButton::clicked, this, [this] { setValue(m_value - 1); });
    connect(m_increase, &QAbstractButton::clicked, this, [this] { setValue(m_value + 1); });
    // Every whole number typed within range applies at once; anything else
    // waits for Enter or leaving the field, which keeps it within range or
    // brings back the value in force.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool ok = false;
        const int typed = text.toInt(&ok);
        // With a maximum of 50, typing "12" applies 1 and then 12, so listeners hear both.
        if (ok && typed >= 1 && typed <= m_maximum)
            setValue(typed);
    });
    kitstyle::followTheme(this, [this] {
        QPalette colours = m_text->palette();
        colours.setColor(QPalette::WindowText, Palette::current().text);
        m_text->setPalette(colours);
    });
    refresh();
}

void CountStepper::setValue(int value)
{
    value = std::clamp(value, 1, m_maximum);
    if (value == m_value) {
        // The value may be unchanged while the field is not: "0" committed at value 1 clamps back
        // to 1, and this puts "1" back in the field.
        refresh();
        return;
    }
    m_value = value;
    refresh();
    emit valueChanged(value);
}

void CountStepper::setMaximum(int maximum)
{
    m_maximum = std::max(1, maximum);
    m_field->setValidator(new QIntValidator(0, m_maximum, m_field));
    // Lowering the maximum below the value emits valueChanged; the refresh after it is still
    // needed when the value stands, for the field width and the Increase button.
    if (m_value > m_maximum)
        setValue(m_maximum);
    refresh();
}

void CountStepper::commitField()
{
    bool ok = false;
    const int typed = m_field->text().toInt(&ok);
    // Empty text, or a number too large for int, fails to parse and falls back to the value in
    // force.
    setValue(ok ? typed : m_value);
}

bool CountStepper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            setValue(m_value + (key->key() == Qt::Key_Up ? 1 : -1));
            return true;
        }
        // The field's own "editing finished" stays silent while its text is
        // not acceptable (empty, or past the maximum); Enter commits anyway.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            commitField();
    } else if (watched == m_field && event->type() == QEvent::FocusOut) {
        commitField();
    }
    return QWidget::eventFilter(watched, event);
}

void CountStepper::refresh()
{
    const QString shown = QString::number(m_value);
    // While the field has focus, text that already means the value, such as "05" for 5, is left
    // alone so typing is not disturbed. setText does not emit textEdited, so this cannot loop back
    // into setValue().
    if (m_field->text() != shown && !(m_field->hasFocus() && m_field->text().toInt() == m_value))
        m_field->setText(shown);
    // Room for the largest value, no more.
    m_field->setFixedWidth(m_field->fontMetrics().horizontalAdvance(QString::number(m_maximum)) + 24);
    m_decrease->setEnabled(m_value > 1);
    m_increase->setEnabled(m_value < m_maximum);
}

} // namespace dexaro
