/*
 * Maps token kinds to palette colours and finds where a range begins in a packed token list, so a
 * caller can colour part of a text without walking all its tokens.
 */
#include "ui/kit/editor/Tokens.h"

#include "app/theme/Palette.h"

namespace dexaro {

QColor tokenColor(const Palette &palette, qint32 kind)
{
    switch (static_cast<TokenKind>(kind)) {
    case TokenKind::key:
        return palette.syntaxKey;
    case TokenKind::string:
        return palette.syntaxString;
    case TokenKind::number:
        return palette.syntaxNumber;
    case TokenKind::keyword:
        return palette.syntaxKeyword;
    case TokenKind::muted:
        return palette.muted;
    case TokenKind::jwtHeader:
        return palette.jwtHeader;
    case TokenKind::jwtPayload:
        return palette.jwtPayload;
    case TokenKind::jwtSignature:
        return palette.jwtSignature;
    }
    return palette.text;
}

qsizetype firstTokenEndingAfter(const TokenList &tokens, qsizetype from)
{
    qsizetype low = 0;
    qsizetype high = tokens.size() / 3;
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        // Ends rise with the index, which bisection needs. For ends 3, 7, 12 and `from` 7 the
        // result is 2; if no end qualifies, it is the triple count.
        if (tokens[mid * 3 + 1] > from)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

} // namespace dexaro
