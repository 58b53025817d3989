/*
 * Holds the projection on display and extends it when the selected day is not covered. ensure()
 * records the selected day, awaits the delivery and publishes the result over the baseline,
 * signalling changes. Calls may overlap, so each one compares its own day with the latest
 * selection before it touches the state.
 */
#include "core/BrisvaneProjectionModel.h"

#include "core/DayKeys.h"

namespace brisvane {

const QString &BrisvaneProjectionModel::unavailableMessage()
{
    static const QString message = QStringLiteral("This lunar month is unavailable. Connect and try again.");
    return message;
}

// The copy into m_projection must come before the move into m_baseline. Members are initialised in
// declaration order, so the header has to keep them in that order.
BrisvaneProjectionModel::BrisvaneProjectionModel(std::optional<BrisvaneProjection> projection,
                                                 BrisvaneProjectionDelivery *delivery, QObject *parent)
    : QObject(parent)
    , m_projection(projection)
    , m_baseline(std::move(projection))
    , m_delivery(delivery ? delivery
                          : new BrisvaneProjectionDelivery(nullptr, BrisvaneProjectionDelivery::defaultCacheDirectory(), this))
{
}

void BrisvaneProjectionModel::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void BrisvaneProjectionModel::setError(std::optional<QString> error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

QCoro::Task<> BrisvaneProjectionModel::ensure(Instant on, std::stop_token stop)
{
    const QString key = dayString(on);
    m_selectedKey = key;
    if (m_projection && m_projection->containsCompleteCycle(on)) {
        setError(std::nullopt);
        setLoading(false);
        co_return;
    }
    setLoading(true);
    setError(std::nullopt);

    QPointer<BrisvaneProjectionModel> self(this);
    QPointer<BrisvaneProjectionDelivery> delivery = m_delivery;
    if (!delivery) {
        setError(unavailableMessage());
        setLoading(false);
        co_return;
    }
    // A stale cached year is shown at once; the download replaces it when it arrives.
    const auto publish = [this](const BrisvaneProjection &year) {
        // Merges into the baseline, not into the current projection, so years don't pile up: after
        // 2024 and then 2026, the baseline and 2026 remain.
        auto next = m_baseline ? m_baseline->including(year) : year;
        if (m_projection == next)
            return;
        m_projection = std::move(next);
        Q_EMIT projectionChanged();
    };
    // publish uses a bare this, so self has to be tested before it is called.
    const std::function<void(const BrisvaneProjection &)> showCached = [self, key, stop,
                                                                        publish](const BrisvaneProjection &cached) {
        if (self && self->m_selectedKey == key && !stop.stop_requested())
            publish(cached);
    };
    auto result = co_await delivery->projection(on, stop, showCached);
    // The model may be gone after the wait, so self is tested before any member. A superseded call
    // leaves the loading flag to the newer one.
    if (!self || m_selectedKey != key)
        co_return;
    const bool cancelled = stop.stop_requested();
    if (result.ok() && !cancelled) {
        publish(result.value());
        setLoading(false);
        co_return;
    }
    // A cancelled request ends loading without showing an error.
    if (!cancelled)
        setError(unavailableMessage());
    setLoading(false);
}

} // namespace brisvane
