#pragma once

#include <QSyntaxHighlighter>

#include <tuple>

namespace dexaro {

class CodeField;

// Draws a CodeField's token colours and match highlights block by block.
// Nothing is coloured while an input method is composing.
class FieldHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit FieldHighlighter(CodeField *field);

protected:
    void highlightBlock(const QString &blockText) override;

private:
    void colourTokens(qsizetype blockStart, qsizetype blockEnd, const QString &text);
    void markHighlights(qsizetype blockStart, qsizetype blockEnd, const QString &text);

    CodeField *m_field;
    std::tuple<const QChar *, qsizetype, int> m_matchKey{nullptr, -1, -1};
    bool m_matches = false;
};

} // namespace dexaro
