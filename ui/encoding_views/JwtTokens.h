#pragma once

#include "ui/kit/editor/Tokens.h"

namespace dexaro {

// Colours the parts of a token in its input field: header, payload and
// signature in the palette's JWT colours, the dots between them plain. The
// colouring follows the dots only, so it shows while a token is incomplete.
// Texts of 400000 characters or more stay plain.
struct JwtTokens
{
    static constexpr qsizetype colourLimit = 399999;

    static TokenList of(const QString &text);
};

} // namespace dexaro
