#pragma once

#include <QWidget>

class QLabel;

namespace dexaro {

class CopyButton;
class ValueText;

// "Label   value  [Copy]": a label of fixed width, the value as selectable
// code text that wraps anywhere when too long, and a copy button for it.
class ValueRow : public QWidget
{
    Q_OBJECT
public:
    ValueRow(const QString &label, const QString &value = {}, int labelWidth = 120,
             QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const;
    CopyButton *copyButton() const { return m_copy; }

private:
    QLabel *m_label;
    ValueText *m_value;
    CopyButton *m_copy;
};

} // namespace dexaro
