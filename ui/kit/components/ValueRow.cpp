#include "ui/kit/components/ValueRow.h"

#include "ui/kit/components/CopyButton.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeStyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace dexaro {

ValueRow::ValueRow(const QString &label, const QString &value, int labelWidth, QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(label))
    , m_value(new QLabel)
    , m_copy(new CopyButton(QStringLiteral("Copy")))
{
    m_label->setFixedWidth(labelWidth);
    m_value->setFont(codeFont(13.0));
    m_value->setTextFormat(Qt::PlainText);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_value->setWordWrap(true);
    m_value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_label);
    row->addWidget(m_value, 1);
    row->addSpacing(8);
    row->addWidget(m_copy);
    kitstyle::followTheme(this, [this] {
        const Palette &p = Palette::current();
        QPalette labelColours = m_label->palette();
        labelColours.setColor(QPalette::WindowText, p.muted);
        m_label->setPalette(labelColours);
        QPalette valueColours = m_value->palette();
        valueColours.setColor(QPalette::WindowText, p.text);
        valueColours.setColor(QPalette::Highlight, p.selection);
        valueColours.setColor(QPalette::HighlightedText, p.text);
        m_value->setPalette(valueColours);
    });
    setValue(value);
}

void ValueRow::setValue(const QString &value)
{
    m_value->setText(value);
    m_copy->setCopyText(value);
}

QString ValueRow::value() const
{
    return m_value->text();
}

} // namespace dexaro
