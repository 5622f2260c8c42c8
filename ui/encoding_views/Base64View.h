/*
 * Declares a page that hands its URL-safe flag to the shared encode and decode machinery as the
 * only entry of its option list.
 */
#pragma once

#include "ui/kit/components/EncodeDecodeView.h"

namespace dexaro {

class CheckLabel;
class Hint;

// Encodes text as Base64 or decodes Base64 back to text.
class Base64View : public EncodeDecodeView
{
    Q_OBJECT
public:
    explicit Base64View(QWidget *parent = nullptr);

    CheckLabel *urlSafeCheck() const { return m_urlSafeCheck; }
    Hint *detectionHint() const { return m_detectionHint; }

    static QString sampleText();

protected:
    TransformView::Transform transform() const override;
    // The list is built anew at each call, so it holds the flag's value at that moment.
    QVariantList options() const override { return {m_urlSafe}; }
    QString encodedSample(const QString &sample) const override;

private:
    CheckLabel *m_urlSafeCheck;
    Hint *m_detectionHint;
    bool m_urlSafe = false;
};

} // namespace dexaro
