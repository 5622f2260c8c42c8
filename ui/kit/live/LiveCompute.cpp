/*
 * Decides for each update whether to finish on the spot or to hand the inputs to a worker after a
 * pause. Every update raises m_generation and drops or replaces the work waiting on the timer, so
 * a result computed for older inputs no longer matches and is discarded. Subclasses supply the
 * typed result through the four virtual calls; this half must run on the thread that owns the
 * timer.
 */
#include "ui/kit/live/LiveCompute.h"

#include "ui/kit/editor/TextController.h"

namespace dexaro {

LiveComputeBase::LiveComputeBase(std::function<Inputs()> inputs, QObject *parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The exchange leaves the members empty, so texts held by the pending work are not kept
        // after the hand-over. m_generation is still the number of the update that started the
        // timer, since a later one restarts or stops it.
        computeInBackground(std::exchange(m_pending, {}), std::exchange(m_pendingEmptyTest, {}),
                            m_generation);
    });
}

LiveComputeBase::LiveComputeBase(const Sources &sources, QObject *parent)
    : LiveComputeBase(std::function<Inputs()>(), parent)
{
    for (const TextController *source : sources) {
        m_sources.append(source);
        connect(source, &TextController::textChanged, this, [this] { update(); });
    }
}

bool LiveComputeBase::isSource(const QObject *object) const
{
    return std::any_of(m_sources.begin(), m_sources.end(),
                       [object](const QPointer<const TextController> &source) { return source == object; });
}

qsizetype LiveComputeBase::sourcesSize() const
{
    qsizetype size = 0;
    for (const TextController *source : m_sources)
        size += source ? source->document()->length() : 0;
    return size;
}

LiveComputeBase::Inputs LiveComputeBase::sourceTexts() const
{
    Inputs texts;
    // A destroyed source still adds an empty string, so the other texts keep their positions.
    for (const TextController *source : m_sources)
        texts.append(source ? source->text() : QString());
    return texts;
}

void LiveComputeBase::updateFromSources()
{
    // The total counts, not each text: two sources of 120000 units make 240000 and go to the
    // worker.
    if (sourcesSize() < backgroundThreshold) {
        update(sourceTexts());
        return;
    }
    // Large: the texts leave as snapshots and are flattened on the worker.
    ++m_generation;
    QList<TextSnapshot> snapshots;
    for (const TextController *source : m_sources)
        snapshots.append(source ? source->document()->snapshot() : TextSnapshot());
    markBusy();
    startTimer(
        [snapshots] {
            Inputs texts;
            for (const TextSnapshot &snapshot : snapshots)
                texts.append(snapshot.toString());
            return texts;
        },
        m_isEmpty);
    emit resultChanged();
}

void LiveComputeBase::startTimer(Producer produce, EmptyTest isEmpty)
{
    m_pending = std::move(produce);
    m_pendingEmptyTest = std::move(isEmpty);
    m_timer.start();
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
    if (!m_sources.isEmpty())
        updateFromSources();
    else
        update(m_inputs ? m_inputs() : Inputs{});
}

void LiveComputeBase::update(const Inputs &inputs)
{
    ++m_generation;
    m_timer.stop();
    m_pending = {};
    m_pendingEmptyTest = {};

    const bool empty = m_isEmpty ? m_isEmpty(inputs)
                                 : std::all_of(inputs.begin(), inputs.end(),
                                               [](const QString &input) { return input.isEmpty(); });
    if (empty) {
        setEmptyResult();
    } else if (sizeOf(inputs) >= backgroundThreshold) {
        markBusy();
        // The emptiness test has already run here, so the worker gets none.
        startTimer([inputs] { return inputs; }, {});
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
    // Compared before the old list is overwritten. A small input is recomputed even when the list
    // is the same, which is cheap and lets a new compute function take effect.
    const bool same = dependencies == m_dependencies;
    m_dependencies = dependencies;
    if (!m_sources.isEmpty()) {
        if (!(same && sourcesSize() >= backgroundThreshold))
            update();
        return;
    }
    const Inputs inputs = m_inputs ? m_inputs() : Inputs{};
    if (same && sizeOf(inputs) >= backgroundThreshold)
        return;
    update(inputs);
}

} // namespace dexaro
