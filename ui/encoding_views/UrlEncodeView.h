/*
 * Declares the URL page, whose two settings feed both transform() and options().
 */
#pragma once

#include "core/encoding/UrlTools.h"
#include "ui/kit/components/EncodeDecodeView.h"

namespace dexaro {

class CheckLabel;

// Percent-encodes text as a URL component or a whole URL, or decodes it.
class UrlEncodeView : public EncodeDecodeView
{
    Q_OBJECT
public:
    explicit UrlEncodeView(QWidget *parent = nullptr);

    Segmented *scopeChoice() const { return m_scopeChoice; }
    CheckLabel *plusAsSpaceCheck() const { return m_plusCheck; }

    static QString sampleText();

protected:
    TransformView::Transform transform() const override;
    // Any new setting that transform() reads belongs in this list too.
    QVariantList options() const override { return {int(m_scope), m_plusAsSpace}; }
    QString encodedSample(const QString &sample) const override;

private:
    Segmented *m_scopeChoice;
    CheckLabel *m_plusCheck;
    // These defaults are set before the constructor body runs, which reads them for the controls'
    // initial state.
    UrlScope m_scope = UrlScope::component;
    bool m_plusAsSpace = false;
};

} // namespace dexaro
