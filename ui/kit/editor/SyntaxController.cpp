/*
 * Runs the tokenizer on demand and remembers the result for the last text.
 */
#include "ui/kit/editor/SyntaxController.h"

namespace dexaro {

SyntaxController::SyntaxController(Tokenizer tokenizer, QObject *parent)
    : QObject(parent)
    , m_tokenizer(std::move(tokenizer))
{}

void SyntaxController::setTokenizer(Tokenizer tokenizer)
{
    m_tokenizer = std::move(tokenizer);
    m_cached = false;
    m_text.clear();
    m_tokens.clear();
    emit changed();
}

std::optional<TokenList> SyntaxController::tokensFor(const QString &text)
{
    if (!m_tokenizer || text.isEmpty() || text.size() >= tokenizerLimit)
        return std::nullopt;
    // The cached copy shares the text's buffer and keeps it alive, so an equal address and size
    // mean the same text.
    if (m_cached && m_text.constData() == text.constData() && m_text.size() == text.size())
        return m_tokens;
    TokenList tokens;
    try {
        tokens = m_tokenizer(text);
    } catch (...) {
        // A tokenizer that fails leaves the text plain rather than breaking the editor.
        tokens.clear();
    }
    // Cuts an incomplete last triple: 8 values become 6.
    if (tokens.size() % 3 != 0)
        tokens.resize(tokens.size() - tokens.size() % 3);
    // A failed run is cached as an empty list too, so repaints don't retry it.
    m_text = text;
    m_tokens = tokens;
    m_cached = true;
    return tokens;
}

} // namespace dexaro
