#include "ui/kit/editor/TextController.h"

namespace dexaro {

TextController::TextController(QObject *parent)
    : QObject(parent)
    , m_document(new TextDocument(this))
{
    connect(m_document, &TextDocument::contentsChange, this, &TextController::followChange);
}

TextController::TextController(const QString &text, QObject *parent)
    : TextController(parent)
{
    m_document->setText(text, false);
}

void TextController::setText(const QString &text)
{
    // The selection is placed first, so listeners of textChanged() see one inside the new text.
    m_settingText = true;
    const TextSelection before = m_selection;
    m_selection = {text.size(), text.size()};
    const quint64 revision = m_document->revision();
    m_document->setText(text);
    m_settingText = false;
    if (m_document->revision() == revision)
        emit textChanged(); // nothing to replace (empty by empty): listeners still hear of it
    if (m_selection != before)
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
    m_settingText = true;
    m_selection = selection;
    if (text != m_document->text())
        m_document->setText(text, false);
    m_settingText = false;
    emit selectionChanged();
}

void TextController::followChange(qsizetype from, qsizetype removed, qsizetype added)
{
    bool moved = false;
    if (!m_settingText && m_selection.isValid()) {
        // Offsets after the change shift with it; those inside it go to its end.
        const auto follow = [&](qsizetype offset) {
            if (offset < from)
                return offset;
            return offset >= from + removed ? offset - removed + added : from + added;
        };
        const TextSelection followed{follow(m_selection.base), follow(m_selection.extent)};
        moved = followed != m_selection;
        m_selection = followed;
    }
    emit textChanged();
    if (moved)
        emit selectionChanged();
}

SavableField TextController::savable()
{
    return {[this] { return text(); }, [this](const QString &text) { setText(text); }};
}

} // namespace dexaro
