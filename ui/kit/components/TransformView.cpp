/*
 * Connects an input editor to an output pane through a live computation and shows each outcome.
 * The controller is the computation's only source; resultChanged leads to apply(), which moves the
 * result into the panes, the savings hint and the error banner. A new transform takes the same
 * path through the live computation, while adding a control calls apply() directly, because the
 * control bar's visibility also depends on the control count.
 */
#include "ui/kit/components/TransformView.h"

#include "ui/kit/components/ControlBar.h"
#include "ui/kit/components/Hint.h"
#include "ui/kit/components/InputPane.h"
#include "ui/kit/components/StatusBanner.h"
#include "ui/kit/editor/TextController.h"
#include "ui/kit/split/AdaptiveSplit.h"

#include <QVBoxLayout>

namespace dexaro {

TransformView::TransformView(TextController *controller, Transform transform, TransformOptions options,
                             QWidget *parent)
    : QWidget(parent)
    , m_controller(controller ? controller : new TextController(this))
    , m_options(std::move(options))
    , m_controls(new ControlBar)
    , m_savings(new Hint)
    , m_input(new InputPane(m_options.inputTitle, m_controller, m_options.sample))
    , m_output(new OutputPane(m_options.outputTitle))
    , m_split(new AdaptiveSplit(m_input, m_output))
    , m_banner(new StatusBanner)
{
    m_live = new LiveCompute<QString>(LiveComputeBase::Sources{m_controller},
                                      firstInput(std::move(transform)), this);
    connect(m_live, &LiveComputeBase::resultChanged, this, &TransformView::apply);

    m_output->setSaveTarget(m_options.saveTarget);
    m_output->setTokenizer(m_options.tokenizer);
    m_savings->setObjectName(QStringLiteral("savings"));
    m_controls->addControl(m_savings);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_controls);
    column->addWidget(m_split, 1);
    m_banner->setErrorTarget(m_input->editor());
    m_bannerRow = new QWidget;
    auto *bannerColumn = new QVBoxLayout(m_bannerRow);
    bannerColumn->setContentsMargins(0, 12, 0, 0);
    bannerColumn->addWidget(m_banner);
    column->addWidget(m_bannerRow);
    // Started last: a result leads to apply(), which uses m_bannerRow, and that pointer is null
    // until the lines above have run.
    m_live->update();
}

void TransformView::setTransform(Transform transform, const QVariantList &dependencies)
{
    m_live->setCompute(firstInput(std::move(transform)), dependencies);
}

void TransformView::addControl(QWidget *control)
{
    // Controls go before the savings hint, which stays last.
    m_controls->layout()->removeWidget(m_savings);
    m_controls->addControl(control);
    m_controls->addControl(m_savings);
    // The savings hint is not counted, so a bar that holds nothing but an empty hint stays hidden.
    ++m_controlCount;
    apply();
}

// Brings every pane in line with the current result and can be called at any time. Without a value
// the output becomes empty. Savings are worked out only when no run is busy, as the document's
// present length may not belong to the output before that.
void TransformView::apply()
{
    const LiveResult<QString> &result = m_live->result();
    const QString output = result.value.value_or(QString());
    QString savings;
    if (result.value && !result.busy && m_options.savings)
        savings = m_options.savings(m_controller->document()->length(), output);
    m_savings->setText(savings);
    m_savings->setVisible(!savings.isEmpty());
    m_controls->setVisible(m_controlCount > 0 || !savings.isEmpty());

    // An input of 1999999 code units is still coloured, one of 2000000 is not. The tokenizer is
    // switched only when the limit is crossed, and before the new output is set.
    const bool highlight = m_controller->document()->length() < outputHighlightLimit;
    if (highlight != m_highlighting) {
        m_highlighting = highlight;
        m_output->setTokenizer(highlight ? m_options.tokenizer : Tokenizer());
    }
    m_output->setBusy(result.busy);
    if (output != m_output->text())
        m_output->setText(output);

    const bool showError = result.showsError();
    m_banner->setMessage(showError ? *result.error : QString(), true);
    // The whole row is hidden, not just the banner, so that its 12 px top margin leaves no gap.
    m_bannerRow->setVisible(showError);
}

} // namespace dexaro
