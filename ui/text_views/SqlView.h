#pragma once

#include "app/pages/ToolPage.h"

#include <QWidget>

namespace dexaro {

class CheckLabel;
class Segmented;
class TextController;
class TransformView;

// The SQL formatter page: the input, the formatted output and two options,
// upper-case keywords and the indent width.
class SqlView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    static const QString sample;

    explicit SqlView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    TransformView *transformView() const { return m_view; }
    CheckLabel *uppercaseBox() const { return m_uppercaseBox; }
    Segmented *indentChoice() const { return m_indentChoice; }

private:
    void rebuild();

    TextController *m_input;
    TransformView *m_view;
    CheckLabel *m_uppercaseBox;
    Segmented *m_indentChoice;
    bool m_uppercase = true;
    int m_indentWidth = 2;
};

} // namespace dexaro
