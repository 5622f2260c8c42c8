#include "ui/kit/live/LiveCompute.h"

namespace dexaro {

LiveComputeBase::LiveComputeBase(std::function<Inputs()> inputs, QObject *parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        const Inputs inputs = std::exchange(m_pendingInputs, {});
        computeInBackground(inputs, m_generation);
    });
}

void LiveComputeBase::setIsEmpty(std::function<bool(const Inputs &)> isEmpty)
{
    m_isEmpty = std::move(isEmpty);
}

qsizetype LiveComputeBase::sizeOf(const Inputs &inputs)
{
    qsizetype size = 0;
    for (const QString &input : inputs)
        size += input.size();
    return size;
}

void LiveComputeBase::update()
{
    update(m_inputs ? m_inputs() : Inputs{});
}

void LiveComputeBase::update(const Inputs &inputs)
{
    ++m_generation;
    m_timer.stop();
    m_pendingInputs.clear();

    const bool empty = m_isEmpty ? m_isEmpty(inputs)
                                 : std::all_of(inputs.begin(), inputs.end(),
                                               [](const QString &input) { return input.isEmpty(); });
    if (empty) {
        setEmptyResult();
    } else if (sizeOf(inputs) >= backgroundThreshold) {
        markBusy();
        m_pendingInputs = inputs;
        m_timer.start();
    } else {
        computeHere(inputs);
    }
    emit resultChanged();
}

void LiveComputeBase::setDependencies(const QVariantList &dependencies)
{
    dependenciesChanged(dependencies);
}

void LiveComputeBase::dependenciesChanged(const QVariantList &dependencies)
{
    const bool same = dependencies == m_dependencies;
    m_dependencies = dependencies;
    const Inputs inputs = m_inputs ? m_inputs() : Inputs{};
    if (same && sizeOf(inputs) >= backgroundThreshold)
        return;
    update(inputs);
}

} // namespace dexaro
