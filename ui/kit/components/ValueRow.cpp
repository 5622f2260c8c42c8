/*
 * Shows a label, a selectable value and a copy button in one row. The constructor and later
 * callers both hand the value over through setValue(), which gives the same string to the display
 * and the button, so what is copied matches what is shown.
 */
#include "ui/kit/components/ValueRow.h"

#include "ui/kit/components/CopyButton.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/components/ValueText.h"
#include "ui/kit/editor/CodeStyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace dexaro {

ValueRow::ValueRow(const QString &label, const QString &value, int labelWidth, QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(label))
    , m_value(new ValueText)
    , m_copy(new CopyButton(QStringLiteral("Copy")))
{
    m_label->setFixedWidth(labelWidth);
    m_value->setFont(codeFont(13.0));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Label and button are aligned to the top so that they stay beside the first line when the
    // value wraps to several.
    row->addWidget(m_label, 0, Qt::AlignTop);
    row->addWidget(m_value, 1);
    row->addSpacing(8);
    row->addWidget(m_copy, 0, Qt::AlignTop);
    kitstyle::followTheme(this, [this] {
        const Palette &p = Palette::current();
        QPalette labelColours = m_label->palette();
        labelColours.setColor(QPalette::WindowText, p.muted);
        m_label->setPalette(labelColours);
        QPalette valueColours = m_value->palette();
        valueColours.setColor(QPalette::Text, p.text);
        valueColours.setColor(QPalette::Base, Qt::transparent);
        valueColours.setColor(QPalette::Highlight, p.selection);
        // Selected text keeps the normal text colour, so a selection changes only the background
        // behind it.
        valueColours.setColor(QPalette::HighlightedText, p.text);
        m_value->setPalette(valueColours);
    });
    setValue(value);
}

void ValueRow::setValue(const QString &value)
{
    m_value->setValue(value);
    m_copy->setCopyText(value);
}

QString ValueRow::value() const
{
    return m_value->value();
}

} // namespace dexaro
