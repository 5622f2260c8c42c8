#pragma once

#include "app/pages/ToolPage.h"
#include "ui/kit/components/TransformView.h"

#include <QWidget>

namespace dexaro {

class Segmented;
class TextController;

// The page of a tool that encodes text and decodes it back: an "Encode" /
// "Decode" choice (or another pair of words), options that belong to one direction only, and the input
// and output panes of a TransformView. A subclass supplies the transform and
// calls refresh() whenever one of its options changes.
class EncodeDecodeView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    struct Names
    {
        // Pane titles: the plain side and the encoded side swap with the
        // direction. Left empty, the panes are "Input" and "Output".
        QString plain;
        QString encoded;
        // The two choices.
        QString encode = QStringLiteral("Encode");
        QString decode = QStringLiteral("Decode");
    };

    QMap<QString, SavableField> savableFields() override;

    TransformView *transformView() const { return m_view; }
    Segmented *directionChoice() const { return m_direction; }
    bool encoding() const { return m_encode; }

protected:
    EncodeDecodeView(const Names &names, const QString &sample, QWidget *parent);

    // Controls that only mean something in one direction; they hide in the other.
    void addEncodeControl(QWidget *control);
    void addDecodeControl(QWidget *control);

    // Applies the current direction and options.
    void refresh();

    // The transform for the current direction and options, and the option
    // values it captured.
    virtual TransformView::Transform transform() const = 0;
    virtual QVariantList options() const = 0;
    // The sample offered while decoding: the plain sample, encoded.
    virtual QString encodedSample(const QString &sample) const = 0;

private:
    Names m_names;
    QString m_sample;
    TextController *m_input;
    TransformView *m_view = nullptr;
    Segmented *m_direction;
    QList<QWidget *> m_encodeControls;
    QList<QWidget *> m_decodeControls;
    bool m_encode = true;
};

} // namespace dexaro
