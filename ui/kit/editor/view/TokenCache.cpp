/*
 * Supplies the syntax tokens of a document and matches them to its text by revision. tokens()
 * returns the current list, tokenizes a short text on the spot, or starts a worker and meanwhile
 * offers the old tokens as onEdited() has shifted them. When the worker finishes, its result is
 * stored and ready() emitted if the revision still matches. m_running is ~0 while no result is
 * awaited, which keeps it to one worker at a time.
 */
#include "ui/kit/editor/view/TokenCache.h"

#include "ui/kit/editor/SyntaxController.h"
#include "ui/kit/editor/TextDocument.h"

#include <QtConcurrent>

namespace dexaro {
namespace {

TokenList runTokenizer(const Tokenizer &tokenizer, const QString &text)
{
    TokenList tokens;
    try {
        tokens = tokenizer(text);
    } catch (...) {
        // A tokenizer that fails leaves the text plain rather than breaking the editor.
        tokens.clear();
    }
    // Tokens come in groups of three values, so an incomplete last group is cut off: 8 values
    // become 6.
    tokens.resize(tokens.size() - tokens.size() % 3);
    return tokens;
}

} // namespace

TokenCache::TokenCache(SyntaxController *syntax, QObject *parent)
    : QObject(parent)
    , m_syntax(syntax)
    , m_watcher(new QFutureWatcher<TokenList>(this))
{
    connect(syntax, &SyntaxController::changed, this, [this] {
        reset();
        emit ready();
    });
    connect(m_watcher, &QFutureWatcher<TokenList>::finished, this, [this] {
        const quint64 revision = m_running;
        // Cleared before the branches below, since startWorker() sets it again.
        m_running = ~0ull;
        if (m_doc && revision == m_doc->revision()) {
            m_tokens = m_watcher->result();
            m_have = true;
            m_revision = revision;
            emit ready();
        } else if (m_doc && m_have) {
            startWorker(); // the text moved on meanwhile
        }
    });
}

void TokenCache::setDocument(TextDocument *doc)
{
    disconnect(m_docConnection);
    m_doc = doc;
    if (doc)
        m_docConnection = connect(doc, &TextDocument::contentsChange, this, &TokenCache::onEdited);
    reset();
}

void TokenCache::reset()
{
    m_tokens.clear();
    m_have = false;
    m_revision = ~0ull;
}

const TokenList *TokenCache::tokens()
{
    if (!m_doc || !m_syntax->hasTokenizer())
        return nullptr;
    const qsizetype length = m_doc->length();
    if (length == 0 || length >= SyntaxController::tokenizerLimit)
        return nullptr;
    if (m_revision == m_doc->revision())
        return &m_tokens;
    if (length < inlineLimit) {
        m_tokens = runTokenizer(m_syntax->tokenizer(), m_doc->text());
        m_have = true;
        m_revision = m_doc->revision();
        return &m_tokens;
    }
    if (m_running == ~0ull)
        startWorker();
    // Until a first result exists there is nothing to shift, and the text is painted plain.
    return m_have ? &m_tokens : nullptr;
}

void TokenCache::startWorker()
{
    // Noted together with the text handed over, so the finished handler can tell whether the
    // result still fits.
    m_running = m_doc->revision();
    m_watcher->setFuture(QtConcurrent::run(runTokenizer, m_syntax->tokenizer(), m_doc->text()));
}

void TokenCache::onEdited(qsizetype from, qsizetype removed, qsizetype added)
{
    if (!m_have)
        return;
    if (m_doc->length() >= SyntaxController::tokenizerLimit || (from == 0 && removed > 0 && added > 0)) {
        reset(); // a new text: its old colours mean nothing
        return;
    }
    // Keep the tokens before the edit, drop those it touched, move the rest.
    const qsizetype delta = added - removed;
    // Replacing 2 units at 10 by 5 keeps a token 4-10, drops 8-11 and moves 12-15 to 15-18.
    // m_revision stays as it was, so tokens() still computes an exact list.
    TokenList moved;
    moved.reserve(m_tokens.size());
    for (qsizetype i = 0; i + 2 < m_tokens.size(); i += 3) {
        const qint32 start = m_tokens[i];
        const qint32 end = m_tokens[i + 1];
        if (end <= from) {
            moved << start << end << m_tokens[i + 2];
        } else if (start >= from + removed) {
            moved << qint32(start + delta) << qint32(end + delta) << m_tokens[i + 2];
        }
    }
    m_tokens.swap(moved);
}

} // namespace dexaro
