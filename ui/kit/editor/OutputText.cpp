#include "ui/kit/editor/OutputText.h"

#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/SyntaxController.h"
#include "ui/kit/editor/TextViewer.h"

#include <QStackedLayout>

namespace dexaro {

OutputText::OutputText(QWidget *parent)
    : QWidget(parent)
    , m_field(new CodeField(nullptr, this))
    , m_viewer(new TextViewer(this))
    , m_stack(new QStackedLayout(this))
{
    m_field->setReadOnly(true);
    m_stack->addWidget(m_field);
    m_stack->addWidget(m_viewer);
    m_stack->setCurrentWidget(m_field);
}

void OutputText::setText(const QString &text)
{
    m_text = text;
    const bool large = text.size() >= editableLimit;
    const QString &fieldText = large ? QString() : text;
    if (m_field->controller()->text() != fieldText)
        m_field->controller()->setText(fieldText);
    m_viewer->setText(large ? text : QString());
    m_stack->setCurrentWidget(large ? static_cast<QWidget *>(m_viewer) : m_field);
}

void OutputText::setHint(const QString &hint)
{
    m_field->setHint(hint);
}

void OutputText::setTokenizer(Tokenizer tokenizer)
{
    m_field->setTokenizer(tokenizer);
    m_viewer->setTokenizer(std::move(tokenizer));
}

bool OutputText::showsViewer() const
{
    return m_stack->currentWidget() == m_viewer;
}

} // namespace dexaro
