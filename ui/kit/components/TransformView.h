#pragma once

#include "ui/kit/components/OutputPane.h"
#include "ui/kit/live/LiveCompute.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace dexaro {

class AdaptiveSplit;
class ControlBar;
class Hint;
class InputPane;
class StatusBanner;
class TextController;

// Adapts a function of one text to the list-of-inputs form LiveCompute takes.
template <typename F> auto firstInput(F function)
{
    return [function = std::move(function)](const QStringList &inputs) { return function(inputs.value(0)); };
}

struct TransformOptions
{
    QString inputTitle = QStringLiteral("Input");
    QString outputTitle = QStringLiteral("Output");
    QString sample;
    std::optional<SaveTarget> saveTarget{};
    // Colours the output (not for inputs of 2000000 code units or more).
    Tokenizer tokenizer{};
    // (input length, output) -> a hint shown in the control bar, e.g. bytes
    // saved. Given the length only: the input may be too large to flatten here.
    std::function<QString(qsizetype, const QString &)> savings{};
};

// The page body of the many tools that map one text to another: option
// controls, the input and output panes side by side (stacked when narrow)
// and an error banner below them. The output follows the input live.
class TransformView : public QWidget
{
    Q_OBJECT
public:
    using Transform = std::function<QString(const QString &)>;
    static constexpr qsizetype outputHighlightLimit = 2000000;

    // `transform` may throw ToolException; it runs on a worker for large
    // inputs, so it must only use its argument and the values it captured.
    TransformView(TextController *controller, Transform transform, TransformOptions options = {},
                  QWidget *parent = nullptr);

    // Swaps the transform when an option changes; `dependencies` are the
    // option values it captured (see LiveComputeBase::setDependencies).
    void setTransform(Transform transform, const QVariantList &dependencies);
    void addControl(QWidget *control);

    TextController *controller() const { return m_controller; }
    LiveCompute<QString> *live() const { return m_live; }
    InputPane *inputPane() const { return m_input; }
    OutputPane *outputPane() const { return m_output; }
    AdaptiveSplit *split() const { return m_split; }
    ControlBar *controlBar() const { return m_controls; }
    Hint *savingsHint() const { return m_savings; }
    StatusBanner *banner() const { return m_banner; }

private:
    void apply();

    TextController *m_controller;
    TransformOptions m_options;
    LiveCompute<QString> *m_live;
    ControlBar *m_controls;
    Hint *m_savings;
    InputPane *m_input;
    OutputPane *m_output;
    AdaptiveSplit *m_split;
    StatusBanner *m_banner;
    QWidget *m_bannerRow = nullptr;
    int m_controlCount = 0;
    bool m_highlighting = true;
};

} // namespace dexaro
