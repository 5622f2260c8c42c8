/*
 * Builds a two-way text converter around one TransformView, with a choice that flips the
 * direction. m_encode holds that direction, and refresh() carries it to the extra controls, pane
 * titles, sample and transform. The constructor installs a pass-through transform and does not
 * call refresh(), so the real one takes effect from the first refresh() onwards.
 */
#include "ui/kit/components/EncodeDecodeView.h"

#include "ui/kit/components/InputPane.h"
#include "ui/kit/components/OutputPane.h"
#include "ui/kit/components/Segmented.h"
#include "ui/kit/editor/TextController.h"

#include <QVBoxLayout>

namespace dexaro {

EncodeDecodeView::EncodeDecodeView(const Names &names, const QString &sample, QWidget *parent)
    : QWidget(parent)
    , m_names(names)
    , m_sample(sample)
    , m_input(new TextController(this))
{
    const bool named = !names.plain.isEmpty();
    // The real transform needs the subclass, which is not built yet.
    m_view = new TransformView(
        m_input, [](const QString &text) { return text; },
        {.inputTitle = named ? names.plain : QStringLiteral("Input"),
         .outputTitle = named ? names.encoded : QStringLiteral("Output"),
         .sample = sample,
         .saveTarget = std::nullopt,
         .tokenizer = {},
         .savings = {}},
        this);
    m_direction = Segmented::of<bool>(
        {true, false}, [names](const bool &encode) { return encode ? names.encode : names.decode; }, m_encode,
        [this](const bool &encode) {
            m_encode = encode;
            refresh();
        },
        this);
    m_direction->setObjectName(QStringLiteral("directionChoice"));
    m_view->addControl(m_direction);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void EncodeDecodeView::addEncodeControl(QWidget *control)
{
    // Visibility is not set here; a control added after a refresh() follows the direction from the
    // next one.
    m_encodeControls << control;
    m_view->addControl(control);
}

void EncodeDecodeView::addDecodeControl(QWidget *control)
{
    m_decodeControls << control;
    m_view->addControl(control);
}

void EncodeDecodeView::refresh()
{
    for (QWidget *control : std::as_const(m_encodeControls))
        control->setVisible(m_encode);
    for (QWidget *control : std::as_const(m_decodeControls))
        control->setVisible(!m_encode);
    // Without names the panes keep the "Input" and "Output" titles from the constructor. With them
    // the titles swap: decoding puts the encoded name on the input.
    if (!m_names.plain.isEmpty()) {
        m_view->inputPane()->setTitle(m_encode ? m_names.plain : m_names.encoded);
        m_view->outputPane()->setTitle(m_encode ? m_names.encoded : m_names.plain);
    }
    m_view->inputPane()->setSample(m_encode ? m_sample : encodedSample(m_sample));
    QVariantList dependencies = options();
    // The direction goes in front of the subclass's options, so flipping it alters the dependency
    // list even when the options are the same.
    dependencies.prepend(m_encode);
    m_view->setTransform(transform(), dependencies);
}

QMap<QString, SavableField> EncodeDecodeView::savableFields()
{
    return {{QStringLiteral("input"), m_input->savable()}};
}

} // namespace dexaro
