#pragma once

#include "app/pages/ToolPage.h"

#include <QWidget>

namespace dexaro {

class Segmented;
class TextController;
class TransformView;

// Escapes text for use inside a JSON string, or reads such a string back.
class JsonEscapeView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit JsonEscapeView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    TransformView *transformView() const { return m_view; }
    Segmented *modeChoice() const { return m_modeChoice; }

    static QString escapeSample();

private:
    void rebuild();

    TextController *m_input;
    TransformView *m_view;
    Segmented *m_modeChoice;
    bool m_escape = true;
};

} // namespace dexaro
