#pragma once

#include "ui/kit/editor/Tokens.h"

#include <QWidget>

namespace dexaro {

class CodeField;

// A read-only output: the kit's editor in read-only mode, for every size
// (only what is on screen is ever laid out). A new output opens at its
// first line.
class OutputText : public QWidget
{
    Q_OBJECT
public:
    explicit OutputText(QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    void setHint(const QString &hint);
    void setTokenizer(Tokenizer tokenizer);

    CodeField *field() const { return m_field; }

private:
    QString m_text;
    CodeField *m_field;
};

} // namespace dexaro
