#pragma once

#include <QWidget>

namespace dexaro {

class CodeField;

// Paints the numbers of a CodeField's visible logical lines beside its text.
class LineNumberGutter : public QWidget
{
    Q_OBJECT
public:
    static constexpr double otherLinesOpacity = 0.6;

    explicit LineNumberGutter(CodeField *field);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CodeField *m_field;
};

} // namespace dexaro
