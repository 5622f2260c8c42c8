#pragma once

#include "ui/kit/editor/Tokens.h"

#include <QWidget>

class QStackedLayout;

namespace dexaro {

class CodeField;
class TextViewer;

// A read-only output: a CodeField below 400000 code units, the virtualised
// TextViewer from there on.
class OutputText : public QWidget
{
    Q_OBJECT
public:
    static constexpr qsizetype editableLimit = 400000;

    explicit OutputText(QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    void setHint(const QString &hint);
    void setTokenizer(Tokenizer tokenizer);

    bool showsViewer() const;
    CodeField *field() const { return m_field; }
    TextViewer *viewer() const { return m_viewer; }

private:
    QString m_text;
    CodeField *m_field;
    TextViewer *m_viewer;
    QStackedLayout *m_stack;
};

} // namespace dexaro
