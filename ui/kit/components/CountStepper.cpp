#include "ui/kit/components/CountStepper.h"

#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/KitStyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace dexaro {

CountStepper::CountStepper(const QString &label, int value, int maximum, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_value(std::clamp(value, 1, std::max(1, maximum)))
    , m_maximum(std::max(1, maximum))
    , m_text(new QLabel)
    , m_decrease(new KitButton(QStringLiteral("Decrease"), glyph::remove, KitButton::Look::icon))
    , m_increase(new KitButton(QStringLiteral("Increase"), glyph::add, KitButton::Look::icon))
{
    m_decrease->setObjectName(QStringLiteral("decrease"));
    m_increase->setObjectName(QStringLiteral("increase"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_text);
    row->addSpacing(4);
    row->addWidget(m_decrease);
    row->addWidget(m_increase);
    connect(m_decrease, &QAbstractButton::clicked, this, [this] { setValue(m_value - 1); });
    connect(m_increase, &QAbstractButton::clicked, this, [this] { setValue(m_value + 1); });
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
    if (value == m_value)
        return;
    m_value = value;
    refresh();
    emit valueChanged(value);
}

void CountStepper::setMaximum(int maximum)
{
    m_maximum = std::max(1, maximum);
    if (m_value > m_maximum)
        setValue(m_maximum);
    refresh();
}

void CountStepper::refresh()
{
    m_text->setText(m_label + QStringLiteral(": ") + QString::number(m_value));
    m_decrease->setEnabled(m_value > 1);
    m_increase->setEnabled(m_value < m_maximum);
}

} // namespace dexaro
