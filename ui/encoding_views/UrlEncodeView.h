#pragma once

#include "app/pages/ToolPage.h"
#include "core/encoding/UrlTools.h"

#include <QWidget>

namespace dexaro {

class CheckLabel;
class Segmented;
class TextController;
class TransformView;

// Percent-encodes text as a URL component or a whole URL, or decodes it.
class UrlEncodeView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit UrlEncodeView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    TransformView *transformView() const { return m_view; }
    Segmented *directionChoice() const { return m_direction; }
    Segmented *scopeChoice() const { return m_scopeChoice; }
    CheckLabel *plusAsSpaceCheck() const { return m_plusCheck; }

    static QString sampleText();

private:
    void rebuild();

    TextController *m_input;
    TransformView *m_view;
    Segmented *m_direction;
    Segmented *m_scopeChoice;
    CheckLabel *m_plusCheck;
    bool m_encode = true;
    UrlScope m_scope = UrlScope::component;
    bool m_plusAsSpace = false;
};

} // namespace dexaro
