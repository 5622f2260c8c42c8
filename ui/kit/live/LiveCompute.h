#pragma once

#include "core/errors/ToolException.h"
#include "ui/kit/live/LiveResult.h"
#include "ui/kit/live/RunInBackground.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

#include <functional>

namespace dexaro {

class TextController;

// The untyped half of LiveCompute: when and where to compute. Small inputs
// are computed at once on the UI thread; inputs of `backgroundThreshold`
// code units or more are computed on a worker `delayMs` after the last
// update, and only the newest computation may change the result.
//
// The inputs come from a callback, or straight from text controllers
// (`Sources`): then a large text is never flattened on the UI thread; the
// worker gets snapshots of the documents and flattens them itself.
class LiveComputeBase : public QObject
{
    Q_OBJECT
public:
    using Inputs = QStringList;
    using Sources = QList<const TextController *>;

    static constexpr qsizetype backgroundThreshold = 200000;
    static constexpr int delayMs = 300;

    // Recomputes on every emission of `signal` (e.g. TextController::textChanged).
    // A source given at construction is listened to already: listening again does nothing.
    template <typename Sender, typename Signal>
    QMetaObject::Connection listen(const Sender *sender, Signal signal)
    {
        if (isSource(sender))
            return {};
        return connect(sender, signal, this, [this] { update(); });
    }

    // Without a test, the inputs are empty when every string is empty. With
    // sources, the test of a large input runs on the worker with the texts.
    void setIsEmpty(std::function<bool(const Inputs &)> isEmpty);

    // Options that affect the result. A changed list recomputes; the same
    // list on a large input does nothing, so unrelated page updates never
    // restart a background computation.
    void setDependencies(const QVariantList &dependencies);
    const QVariantList &dependencies() const { return m_dependencies; }

    void update();
    void update(const Inputs &inputs);

    int generation() const { return m_generation; }
    bool hasPendingTimer() const { return m_timer.isActive(); }

    static qsizetype sizeOf(const Inputs &inputs);

signals:
    // After every update and every applied background result.
    void resultChanged();

protected:
    using Producer = std::function<Inputs()>;
    using EmptyTest = std::function<bool(const Inputs &)>;

    LiveComputeBase(std::function<Inputs()> inputs, QObject *parent);
    // Reads the texts of `sources` and recomputes whenever one changes.
    LiveComputeBase(const Sources &sources, QObject *parent);

    virtual void setEmptyResult() = 0;
    virtual void markBusy() = 0;
    virtual void computeHere(const Inputs &inputs) = 0;
    // Runs `produce` and then the computation on a worker; when `isEmpty`
    // is given and holds for the inputs, the result is the empty one.
    virtual void computeInBackground(Producer produce, EmptyTest isEmpty, int generation) = 0;

    bool isCurrent(int generation) const { return generation == m_generation; }
    // Applies a dependency change together with whatever the caller swaps in.
    void dependenciesChanged(const QVariantList &dependencies);

private:
    bool isSource(const QObject *object) const;
    qsizetype sourcesSize() const;
    Inputs sourceTexts() const;
    void updateFromSources();
    void startTimer(Producer produce, EmptyTest isEmpty);

    std::function<Inputs()> m_inputs;
    QList<QPointer<const TextController>> m_sources;
    std::function<bool(const Inputs &)> m_isEmpty;
    QVariantList m_dependencies;
    QTimer m_timer;
    Producer m_pending;
    EmptyTest m_pendingEmptyTest;
    int m_generation = 0;
};

template <typename T> class LiveCompute : public LiveComputeBase
{
public:
    using Compute = std::function<T(const Inputs &)>;

    // `compute` may throw; it runs on a worker for large inputs, so it must
    // depend on its inputs and captured values only, never on page state.
    LiveCompute(std::function<Inputs()> inputs, Compute compute, QObject *parent = nullptr)
        : LiveComputeBase(std::move(inputs), parent)
        , m_compute(std::move(compute))
    {}
    // The inputs are the texts of `sources`, in order; listens to them itself.
    LiveCompute(const Sources &sources, Compute compute, QObject *parent = nullptr)
        : LiveComputeBase(sources, parent)
        , m_compute(std::move(compute))
    {}

    // Swaps the computation (with the option values it captured) and applies
    // the dependency rule of setDependencies().
    void setCompute(Compute compute, const QVariantList &dependencies)
    {
        m_compute = std::move(compute);
        dependenciesChanged(dependencies);
    }

    const LiveResult<T> &result() const { return m_result; }

protected:
    void setEmptyResult() override { m_result = {}; }

    void markBusy() override { m_result.busy = true; }

    void computeHere(const Inputs &inputs) override
    {
        try {
            m_result = {m_compute(inputs), std::nullopt, false};
        } catch (...) {
            m_result = {std::nullopt, errorMessage(std::current_exception()), false};
        }
    }

    void computeInBackground(Producer produce, EmptyTest isEmpty, int generation) override
    {
        auto *watcher = new QFutureWatcher<std::optional<T>>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
            watcher->deleteLater();
            if (!isCurrent(generation))
                return;
            try {
                std::optional<T> value = watcher->result();
                m_result = value ? LiveResult<T>{std::move(value), std::nullopt, false} : LiveResult<T>{};
            } catch (...) {
                m_result = {std::nullopt, errorMessage(unwrapTaskFailure(std::current_exception())), false};
            }
            emit resultChanged();
        });
        auto task = [compute = m_compute, produce = std::move(produce),
                     isEmpty = std::move(isEmpty)](const Inputs &) -> std::optional<T> {
            const Inputs inputs = produce();
            if (isEmpty && isEmpty(inputs))
                return std::nullopt;
            return compute(inputs);
        };
        watcher->setFuture(runInBackground(std::move(task), {}));
    }

private:
    Compute m_compute;
    LiveResult<T> m_result;
};

} // namespace dexaro
