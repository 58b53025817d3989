/*
 * Answers questions about single days from the forecast held in memory, and fetches sun and moon
 * data for days that lack it. One celestial task runs at a time: days asked for meanwhile wait in
 * a pending map, and the task starts the next batch when it ends. Results are merged into the
 * cached record, which is then shown and stored again.
 */
#include "weather/model/BrisvaneAmbientModel.h"

#include "weather/DayWeatherQueries.h"
#include "weather/model/AmbientWeatherRules.h"

namespace brisvane {

std::optional<BrisvaneWeatherForecastPoint> BrisvaneAmbientModel::representativeWeather(Instant day,
                                                                                        const CivilCalendar &calendar) const
{
    if (!m_enabled)
        return std::nullopt;
    return DayWeatherQueries::representativeWeather(m_forecast, day, calendar);
}

QList<BrisvaneWeatherForecastPoint> BrisvaneAmbientModel::hourlyWeather(Instant day, const CivilCalendar &calendar) const
{
    if (!m_enabled)
        return {};
    return DayWeatherQueries::hourlyWeather(m_forecast, day, calendar);
}

std::optional<BrisvaneDayWeather> BrisvaneAmbientModel::dayWeather(Instant day, const CivilCalendar &calendar) const
{
    if (!m_enabled)
        return std::nullopt;
    return DayWeatherQueries::weather(m_forecast, m_snapshot, isCacheStale(), day, calendar, now());
}

// Looks only at what is loaded. It starts no fetch; ensureCelestialContexts does that.
std::optional<BrisvaneDayCelestialContext> BrisvaneAmbientModel::celestialContext(Instant day) const
{
    const QString key = civilDayKey(day);
    for (const BrisvaneDayCelestialContext &context : m_celestialContexts)
        if (context.dateKey == key)
            return context;
    return std::nullopt;
}

// Queues the days that are neither known nor being fetched, and starts a task if none is running.
// Calling it again with the same days is harmless. Without a cached record there is no position to
// fetch for, so nothing is queued.
void BrisvaneAmbientModel::ensureCelestialContexts(const QList<Instant> &days)
{
    if (!m_enabled || m_locationState != LocationState::authorized || !m_cache)
        return;
    QSet<QString> known;
    for (const BrisvaneDayCelestialContext &context : m_cache->celestialContexts)
        if (ambientWeather::isKnownDay(context))
            known.insert(context.dateKey);

    // Each day once, by its first date.
    QSet<QString> seen;
    for (const Instant day : days) {
        const QString key = civilDayKey(day);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (known.contains(key) || m_fetchingCelestialKeys.contains(key))
            continue;
        m_pendingCelestialDays.insert(key, day);
    }
    // The running task picks up the pending days itself when it ends.
    if (m_celestialTask)
        return;

    QList<Instant> wanted;
    QSet<QString> wantedKeys;
    // A pending day may have become known since it was queued, so it is tested again.
    for (auto it = m_pendingCelestialDays.cbegin(); it != m_pendingCelestialDays.cend(); ++it)
        if (!known.contains(it.key())) {
            wanted << it.value();
            wantedKeys.insert(it.key());
        }
    m_pendingCelestialDays.clear();
    if (wanted.isEmpty())
        return;
    std::sort(wanted.begin(), wanted.end());
    m_fetchingCelestialKeys = wantedKeys;
    auto flag = std::make_shared<TaskFlag>();
    // Set before the coroutine is called, because a QCoro task starts at once. If it ended without
    // waiting, an assignment afterwards would leave a finished task in place and block later ones.
    m_celestialTask = flag;
    runCelestialTask(flag, wanted);
}

QCoro::Task<> BrisvaneAmbientModel::runCelestialTask(std::shared_ptr<TaskFlag> flag, QList<Instant> days)
{
    QPointer<BrisvaneAmbientModel> self(this);
    co_await fetchAndStoreCelestialContexts(flag, days);
    // A cancelled run must not touch the shared fields: they were already reset and may belong to
    // a newer task.
    if (!self || flag->cancelled)
        co_return;
    // Cleared after a failed fetch too, so that those days can be asked for again.
    m_fetchingCelestialKeys.clear();
    m_celestialTask.reset();
    // The task pointer has to be reset first, or this call would return early. If Wednesday is
    // asked for while Monday and Tuesday are being fetched, it is fetched from here.
    if (!m_pendingCelestialDays.isEmpty())
        ensureCelestialContexts(m_pendingCelestialDays.values());
}

QCoro::Task<> BrisvaneAmbientModel::fetchAndStoreCelestialContexts(std::shared_ptr<TaskFlag> flag, QList<Instant> days)
{
    if (!m_enabled || m_locationState != LocationState::authorized || !m_cache)
        co_return;
    QPointer<BrisvaneAmbientModel> self(this);
    // Copied before the wait, both for the request and for comparing with the record held
    // afterwards.
    const double latitude = m_cache->latitude;
    const double longitude = m_cache->longitude;
    const QList<BrisvaneDayCelestialContext> fetched =
        co_await fetchCelestialContexts(days, latitude, longitude, flag->stop.get_token());
    if (!self || flag->cancelled || m_locationState != LocationState::authorized || fetched.isEmpty())
        co_return;
    // The record may have been replaced during the wait: merge into the one held now, and
    // only when it is for the same position.
    if (!m_cache || m_cache->latitude != latitude || m_cache->longitude != longitude)
        co_return;
    // Only the celestial contexts change; snapshot, forecast and expiry are stored again as they
    // were.
    AmbientWeatherCache record = *m_cache;
    record.celestialContexts = ambientWeather::mergedCelestialContexts(record.celestialContexts, fetched, civilDayKey(now()));
    applyAndStore(record);
}

// Fetches the days one after another and returns those that gave a result, which may be none.
QCoro::Task<QList<BrisvaneDayCelestialContext>>
BrisvaneAmbientModel::fetchCelestialContexts(QList<Instant> days, double latitude, double longitude, std::stop_token stop)
{
    QPointer<BrisvaneAmbientModel> self(this);
    AmbientWeatherFetches *fetches = &m_fetches;
    // Not QStringLiteral: GCC 12 cannot keep its static array in a coroutine frame.
    const QString sunKind = QString::fromLatin1("sun");
    const QString moonKind = QString::fromLatin1("moon");
    QList<BrisvaneDayCelestialContext> out;
    for (const Instant day : days) {
        // The two halves of a day run side by side.
        auto sunTask = fetches->fetchCelestial(sunKind, day, latitude, longitude, stop);
        auto moonTask = fetches->fetchCelestial(moonKind, day, latitude, longitude, stop);
        // Both tasks are awaited even when the first gives nothing, since one half is enough for a
        // day.
        const std::optional<MetCelestialResponse> sun = co_await sunTask;
        const std::optional<MetCelestialResponse> moon = co_await moonTask;
        // The fetches object belongs to the model, so the loop cannot go on without it.
        if (!self)
            co_return out;
        // A day with neither half is left out, so no empty context is stored for it.
        if (!sun && !moon)
            continue;
        out << MetCelestialResponse::dayContext(civilDayKey(day), sun, moon);
    }
    co_return out;
}

} // namespace brisvane
