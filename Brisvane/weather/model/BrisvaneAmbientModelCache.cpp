/*
 * Moves a weather record between memory, the settings, the presented values and the widget. A
 * fetched record goes through applyAndStore, a stored one through restoreCache, and both use
 * showRecord and publishWidgetWeather. There are two ways back: suspendWeatherPresentation empties
 * what is shown but keeps the record, and clearCache deletes the record as well.
 */
#include "weather/model/BrisvaneAmbientModel.h"

#include "preferences/BrisvaneSharedStore.h"

namespace brisvane {

namespace {

// A record restored at 14:30 loses its 13:00 point and keeps the one at 14:00, as the limit is
// then 13:30.
constexpr double kRestoredHourGraceSeconds = 3600;

} // namespace

// Without a snapshot or an expiry nothing counts as stale. A record marked stale by its source is
// stale before it expires, and the moment of expiry itself already counts.
bool BrisvaneAmbientModel::isCacheStale() const
{
    if (!m_snapshot || !m_cacheExpiresAt)
        return false;
    const bool marked = m_cache && m_cache->sourceStale.value_or(false);
    return marked || *m_cacheExpiresAt <= now();
}

// Past hours are dropped only from the copy that is shown; the record in m_cache keeps them.
void BrisvaneAmbientModel::showRecord(const AmbientWeatherCache &record, bool dropPastHours)
{
    setSnapshot(record.snapshot);
    QList<BrisvaneWeatherForecastPoint> points = record.forecast;
    if (dropPastHours) {
        const Instant earliest = now() - Seconds(kRestoredHourGraceSeconds);
        points.removeIf([&](const BrisvaneWeatherForecastPoint &p) { return p.time < earliest; });
    }
    setForecast(points);
    setCelestialContexts(record.celestialContexts);
    setCacheExpiresAt(record.expiresAt);
}

// The record is held and shown even when it cannot be stored.
void BrisvaneAmbientModel::applyAndStore(const AmbientWeatherCache &record)
{
    m_cache = record;
    showRecord(record, false);
    // A record that cannot be stored (no JSON form, or too large for the settings file)
    // takes the older one with it, so what a restart restores is never other weather than
    // what was shown.
    const std::optional<QByteArray> bytes = record.encoded();
    if (!bytes || !m_defaults.setValue(cacheKey, *bytes))
        m_defaults.remove(cacheKey);
    publishWidgetWeather(record.snapshot, record.widgetExpiry(now()));
}

void BrisvaneAmbientModel::restoreCache()
{
    const std::optional<QByteArray> bytes = m_defaults.data(cacheKey);
    const std::optional<AmbientWeatherCache> record = bytes ? AmbientWeatherCache::decoded(*bytes) : std::nullopt;
    // A missing, unreadable or differently versioned record ends here, and the key is removed.
    if (!record || record->version != AmbientWeatherCache::kVersion) {
        m_defaults.remove(cacheKey);
        return;
    }
    // A record without a subject is restored for whoever is signed in.
    if (record->credentialSubject) {
        const std::optional<QString> signedIn = m_account ? m_account->sessionSubject() : std::nullopt;
        // Another account's weather stays stored for that account, unseen.
        if (signedIn != record->credentialSubject)
            return;
    }
    m_cache = record;
    showRecord(*record, true);
    publishWidgetWeather(record->snapshot, record->widgetExpiry(now()));
}

void BrisvaneAmbientModel::publishWidgetWeather(const BrisvaneAmbientSnapshot &snapshot, Instant expiresAt)
{
    UserDefaults &store = m_services.widgetStore ? *m_services.widgetStore : BrisvaneSharedStore::defaults();
    const BrisvaneWidgetWeather weather{
        .emoji = conditionEmoji(snapshot.condition),
        .temperature = snapshot.temperature,
        .updatedAt = snapshot.updatedAt,
        .expiresAt = expiresAt,
    };
    // Widget timelines are reloaded only on a difference. The times are part of the comparison, so
    // a new expiry alone causes a write and a reload.
    if (BrisvaneSharedStore::widgetWeather(store) == weather)
        return;
    BrisvaneSharedStore::storeWidgetWeather(weather, store);
    if (m_services.widgets)
        m_services.widgets->reloadTimelines(QString(BrisvaneSharedStore::liveIconWidgetKind));
}

// Stops running work and empties the presented values and the widget. m_cache and the stored
// record stay, so restoreCache can bring the weather back.
void BrisvaneAmbientModel::suspendWeatherPresentation()
{
    m_location.stopUpdatingLocation();
    if (m_fetchTask)
        m_fetchTask->cancel();
    // Cancel before letting go: the running coroutine shares the flag and learns from it, not from
    // the reset pointer, that it must stop.
    if (m_celestialTask)
        m_celestialTask->cancel();
    m_fetchTask.reset();
    m_celestialTask.reset();
    m_pendingCelestialDays.clear();
    m_fetchingCelestialKeys.clear();
    setSnapshot(std::nullopt);
    setForecast({});
    setCelestialContexts({});
    setCacheExpiresAt(std::nullopt);
    UserDefaults &store = m_services.widgetStore ? *m_services.widgetStore : BrisvaneSharedStore::defaults();
    BrisvaneSharedStore::storeWidgetWeather(std::nullopt, store);
    if (m_services.widgets)
        m_services.widgets->reloadTimelines(QString(BrisvaneSharedStore::liveIconWidgetKind));
}

// The last check time goes too, along with the error and the record in both places.
void BrisvaneAmbientModel::clearCache()
{
    suspendWeatherPresentation();
    m_cache.reset();
    setLastError(std::nullopt);
    m_defaults.remove(cacheKey);
    m_defaults.remove(lastCheckKey);
}

void BrisvaneAmbientModel::disableAndClear()
{
    setEnabled(false);
    m_defaults.setBool(enabledKey, false);
    clearCache();
    setLocationState(LocationState::waiting);
}

} // namespace brisvane
