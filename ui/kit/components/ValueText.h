#pragma once

#include <QTextEdit>

namespace dexaro {

// A read-only, selectable value that wraps at any character when it does not
// fit, so a long unbroken value (a digest, a token) never forces its window
// wider and is never cut without a sign. Its height follows its width.
class ValueText : public QTextEdit
{
    Q_OBJECT
public:
    explicit ValueText(QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const { return m_value; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_value;
};

} // namespace dexaro
