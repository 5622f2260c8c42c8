#pragma once

#include "ui/kit/components/EncodeDecodeView.h"

namespace dexaro {

// Escapes text for use inside a JSON string, or reads such a string back.
class JsonEscapeView : public EncodeDecodeView
{
    Q_OBJECT
public:
    explicit JsonEscapeView(QWidget *parent = nullptr);

    Segmented *modeChoice() const { return directionChoice(); }

    static QString escapeSample();

protected:
    TransformView::Transform transform() const override;
    QVariantList options() const override { return {}; }
    QString encodedSample(const QString &sample) const override;
};

} // namespace dexaro
