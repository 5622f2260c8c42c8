/*
 * Splits a token's text at its dots into start, end and kind triples for colouring, skipping empty
 * parts.
 */
#include "ui/encoding_views/JwtTokens.h"

namespace dexaro {

TokenList JwtTokens::of(const QString &text)
{
    TokenList tokens;
    if (text.isEmpty() || text.size() > colourLimit)
        return tokens;
    const TokenKind kinds[] = {TokenKind::jwtHeader, TokenKind::jwtPayload, TokenKind::jwtSignature};
    int part = 0;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype dot = text.indexOf(u'.', start);
        if (dot < 0)
            dot = text.size();
        // "ab.c" gives 0, 2, header and 3, 4, payload; parts after the third keep the signature
        // kind.
        if (dot > start)
            tokens << qint32(start) << qint32(dot) << qint32(kinds[std::min(part, 2)]);
        ++part;
        start = dot + 1;
    }
    return tokens;
}

} // namespace dexaro
