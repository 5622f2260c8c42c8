#pragma once

#include <QSyntaxHighlighter>

namespace dexaro {

class CodeField;

// Colours the parts of a token in its input field: header, payload and
// signature in the palette's JWT colours, the dots between them plain. The
// colouring follows the dots only, so it shows while a token is incomplete.
// Plain while an input method composes and for texts of 400000 characters
// or more.
class JwtTokenHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    static constexpr qsizetype colourLimit = 399999;

    explicit JwtTokenHighlighter(CodeField *field);

protected:
    void highlightBlock(const QString &text) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CodeField *m_field;
};

} // namespace dexaro
