#pragma once

#include "ui/kit/editor/Tokens.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>

namespace dexaro {

class SyntaxController;
class TextDocument;

// The tokens of an editor's whole text. Small texts are tokenized when
// first painted; larger ones on a worker, while the last tokens, moved
// along with the edits since, keep colouring what did not change. Texts of
// the tokenizer limit or more are never tokenized.
class TokenCache : public QObject
{
    Q_OBJECT
public:
    // Below this many units the tokenizer runs at once on the UI thread.
    static constexpr qsizetype inlineLimit = 100000;

    TokenCache(SyntaxController *syntax, QObject *parent = nullptr);

    void setDocument(TextDocument *doc);
    // Tokens to paint with now, or nullptr for plain text.
    const TokenList *tokens();

signals:
    // Tokens of the current text arrived from the worker.
    void ready();

private:
    void onEdited(qsizetype from, qsizetype removed, qsizetype added);
    void reset();
    void startWorker();

    SyntaxController *m_syntax;
    QPointer<TextDocument> m_doc;
    QMetaObject::Connection m_docConnection;
    TokenList m_tokens;
    bool m_have = false;        // m_tokens colours (a version of) the text
    quint64 m_revision = ~0ull; // revision m_tokens were computed for exactly
    quint64 m_running = ~0ull;  // revision the worker is tokenizing
    QFutureWatcher<TokenList> *m_watcher;
};

} // namespace dexaro
