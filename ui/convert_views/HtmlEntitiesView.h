/*
 * Declares the HTML variant of the shared encode and decode view, which overrides the hooks for
 * transform, options and sample.
 */
#pragma once

#include "ui/kit/components/EncodeDecodeView.h"

namespace dexaro {

class CheckLabel;
class Hint;

// Encodes text for HTML or decodes HTML character references.
class HtmlEntitiesView : public EncodeDecodeView
{
    Q_OBJECT
public:
    explicit HtmlEntitiesView(QWidget *parent = nullptr);

    CheckLabel *nonAsciiCheck() const { return m_nonAsciiCheck; }
    Hint *decodeHint() const { return m_decodeHint; }

    static QString sampleText();

protected:
    TransformView::Transform transform() const override;
    // Holds the one setting that transform() reads besides the direction; a further setting used
    // there belongs in this list too.
    QVariantList options() const override { return {m_nonAscii}; }
    QString encodedSample(const QString &sample) const override;

private:
    CheckLabel *m_nonAsciiCheck;
    Hint *m_decodeHint;
    bool m_nonAscii = false;
};

} // namespace dexaro
