#pragma once

#include "app/pages/ToolPage.h"

#include <QWidget>

namespace dexaro {

class CheckLabel;
class Hint;
class Segmented;
class TextController;
class TransformView;

// Encodes text for HTML or decodes HTML character references.
class HtmlEntitiesView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit HtmlEntitiesView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    TransformView *transformView() const { return m_view; }
    Segmented *directionChoice() const { return m_direction; }
    CheckLabel *nonAsciiCheck() const { return m_nonAsciiCheck; }
    Hint *decodeHint() const { return m_decodeHint; }

    static QString sampleText();

private:
    void rebuild();

    TextController *m_input;
    TransformView *m_view;
    Segmented *m_direction;
    CheckLabel *m_nonAsciiCheck;
    Hint *m_decodeHint;
    bool m_encode = true;
    bool m_nonAscii = false;
};

} // namespace dexaro
