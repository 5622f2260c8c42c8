#pragma once

#include "app/pages/ToolPage.h"

#include <QWidget>

namespace dexaro {

class CheckLabel;
class Hint;
class Segmented;
class TextController;
class TransformView;

// Encodes text as Base64 or decodes Base64 back to text.
class Base64View : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit Base64View(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    TransformView *transformView() const { return m_view; }
    Segmented *directionChoice() const { return m_direction; }
    CheckLabel *urlSafeCheck() const { return m_urlSafeCheck; }
    Hint *detectionHint() const { return m_detectionHint; }

    static QString sampleText();

private:
    void rebuild();

    TextController *m_input;
    TransformView *m_view;
    Segmented *m_direction;
    CheckLabel *m_urlSafeCheck;
    Hint *m_detectionHint;
    bool m_encode = true;
    bool m_urlSafe = false;
};

} // namespace dexaro
