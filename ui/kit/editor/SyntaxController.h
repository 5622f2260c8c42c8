#pragma once

#include "ui/kit/editor/Tokens.h"

#include <QObject>

#include <optional>

namespace dexaro {

// Supplies the token list an editor colours its text with. The tokens of
// the last text are cached by identity, so repaints never re-tokenize.
class SyntaxController : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype tokenizerLimit = 1000000;

    explicit SyntaxController(Tokenizer tokenizer = {}, QObject *parent = nullptr);

    void setTokenizer(Tokenizer tokenizer);
    bool hasTokenizer() const { return bool(m_tokenizer); }
    const Tokenizer &tokenizer() const { return m_tokenizer; }

    // Nothing without a tokenizer, for an empty text or one of
    // `tokenizerLimit` code units or more.
    std::optional<TokenList> tokensFor(const QString &text);

signals:
    void changed();

private:
    Tokenizer m_tokenizer;
    QString m_text;
    TokenList m_tokens;
    bool m_cached = false;
};

} // namespace dexaro
