#include "ui/kit/editor/TextController.h"

namespace dexaro {

TextController::TextController(QObject *parent)
    : QObject(parent)
{}

TextController::TextController(const QString &text, QObject *parent)
    : QObject(parent)
    , m_text(text)
{}

void TextController::setText(const QString &text)
{
    m_text = text;
    m_selection = {text.size(), text.size()};
    emit textChanged();
    emit selectionChanged();
}

void TextController::setSelection(TextSelection selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit selectionChanged();
}

void TextController::setTextFromEditor(const QString &text, TextSelection selection)
{
    m_text = text;
    m_selection = selection;
    emit textChanged();
    emit selectionChanged();
}

SavableField TextController::savable()
{
    return {[this] { return m_text; }, [this](const QString &text) { setText(text); }};
}

} // namespace dexaro
