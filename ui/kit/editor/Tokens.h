#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

namespace dexaro {

// Tokens are packed in triples (start, end, kind): UTF-16 offsets, end
// exclusive, increasing and never overlapping.
using TokenList = QList<qint32>;
using Tokenizer = std::function<TokenList(const QString &)>;

enum class TokenKind : qint32 {
    key = 0,
    string = 1,
    number = 2,
    keyword = 3,
    muted = 4,
    // The three parts of a JSON Web Token.
    jwtHeader = 5,
    jwtPayload = 6,
    jwtSignature = 7
};

struct Palette;

// The colour of a token kind in `palette`; unknown kinds draw as text.
QColor tokenColor(const Palette &palette, qint32 kind);

// Index of the first triple whose end is beyond `from` (bisection).
qsizetype firstTokenEndingAfter(const TokenList &tokens, qsizetype from);

} // namespace dexaro
