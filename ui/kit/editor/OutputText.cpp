#include "ui/kit/editor/OutputText.h"

#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/TextDocument.h"

#include <QVBoxLayout>

namespace dexaro {
namespace {

constexpr qsizetype sameTextCheck = 1000000;

} // namespace

OutputText::OutputText(QWidget *parent)
    : QWidget(parent)
    , m_field(new CodeField(nullptr, this))
{
    m_field->setReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
}

void OutputText::setText(const QString &text)
{
    m_text = text;
    TextDocument *document = m_field->controller()->document();
    // The same output again keeps its scroll position; comparing the
    // contents is left to sizes where it costs nothing.
    if (document->length() == text.size() && (document->text().constData() == text.constData() ||
                                              (text.size() < sameTextCheck && document->text() == text)))
        return;
    // No undo history: an output is replaced, never edited, and old
    // outputs must not stay alive in it.
    document->setText(text, false);
    m_field->setSelection(0, 0);
    m_field->ensureCaretVisible();
}

void OutputText::setHint(const QString &hint)
{
    m_field->setHint(hint);
}

void OutputText::setTokenizer(Tokenizer tokenizer)
{
    m_field->setTokenizer(std::move(tokenizer));
}

} // namespace dexaro
