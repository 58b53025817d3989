/*
 * Drives local weather from the switch and the location permission to a stored record. A refresh
 * first renews the account's access, then looks at the permission, then asks for a position; the
 * position arrives by signal and either reuses the held record or starts one fetch, whose result
 * is stored and shown. The waiting steps are coroutines, so the model may be destroyed or the
 * fetch cancelled while they are suspended, and they test for that before touching members again.
 * State changes go through setters that signal only a real change.
 */
#include "weather/model/BrisvaneAmbientModel.h"

#include "core/CivilCalendar.h"
#include "weather/model/AmbientWeatherRules.h"

namespace brisvane {

// The references are bound from m_services, which must stay declared before them in the class. The
// defaults, the location and the fetches are dereferenced here, so none of the three may be null.
BrisvaneAmbientModel::BrisvaneAmbientModel(AmbientWeatherServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_defaults(*m_services.defaults)
    , m_location(*m_services.location)
    , m_fetches(*m_services.fetches)
{
    connect(&m_location, &LocationProvider::authorizationChanged, this, &BrisvaneAmbientModel::refreshIfAuthorized);
    connect(&m_location, &LocationProvider::located, this, &BrisvaneAmbientModel::acceptLocation);
    connect(&m_location, &LocationProvider::failed, this, &BrisvaneAmbientModel::locationFailed);

    // Shown and published whatever the switch says; the switch decides what happens next.
    restoreCache();
    m_defaults.remove(retiredCacheKey);
    // Weather stays off until the user turns it on.
    m_enabled = m_defaults.boolean(enabledKey).value_or(false);
    if (m_enabled) {
        const LocationAuthorization status = m_location.authorization();
        // Only a refusal is acted on here. Asking for permission or a position waits for start()
        // or a refresh, so building a model does not prompt the user.
        if (status == LocationAuthorization::denied || status == LocationAuthorization::restricted)
            handleAuthorization(status, false);
    }
}

BrisvaneAmbientModel::~BrisvaneAmbientModel()
{
    // Requests still running end as cancelled rather than try again for nobody.
    for (const auto &task : {m_fetchTask, m_celestialTask}) {
        if (task)
            task->cancel();
    }
}

Instant BrisvaneAmbientModel::now() const { return m_services.clock ? m_services.clock() : currentInstant(); }

CivilCalendar BrisvaneAmbientModel::calendar() const
{
    return m_services.calendar ? m_services.calendar() : CivilCalendar::current();
}

QString BrisvaneAmbientModel::civilDayKey(Instant at) const { return dayKey(at, calendar()); }

QString BrisvaneAmbientModel::statusSummary() const
{
    // A held snapshot wins over the location state and the last error, so a failed refresh does
    // not replace weather that can still be shown.
    if (m_snapshot) {
        QString text = m_snapshot->summary();
        if (isCacheStale())
            text += QStringLiteral(" · Cached");
        return text;
    }
    switch (m_locationState) {
    case LocationState::waiting: return QStringLiteral("Local weather off");
    case LocationState::authorized: return m_lastError.value_or(QStringLiteral("Loading local weather"));
    case LocationState::denied: return QStringLiteral("Location access disabled");
    case LocationState::unavailable: return m_lastError.value_or(QStringLiteral("Local weather unavailable"));
    }
    return {};
}

double BrisvaneAmbientModel::automaticRefreshDelay() const
{
    const bool checking = m_enabled && m_locationState == LocationState::authorized;
    return ambientWeather::automaticRefreshDelay(checking, lastCheck(), now());
}

// Text that does not read as an instant counts as no check at all, which makes the next check due
// at once.
std::optional<Instant> BrisvaneAmbientModel::lastCheck() const
{
    const std::optional<QString> text = m_defaults.string(lastCheckKey);
    return text ? ambientWeather::instantFromText(*text) : std::nullopt;
}

void BrisvaneAmbientModel::storeLastCheck() { m_defaults.setString(lastCheckKey, ambientWeather::instantText(now())); }

// Maps a permission status to the model's state. An authorised status asks for a position straight
// away without looking at the interval, so a caller that must respect the interval tests it first.
void BrisvaneAmbientModel::handleAuthorization(LocationAuthorization status, bool requestIfNeeded)
{
    switch (status) {
    case LocationAuthorization::notDetermined:
        suspendWeatherPresentation();
        setLocationState(LocationState::waiting);
        // Background refreshes pass false, so the permission question appears only from start() or
        // the user's own refresh.
        if (requestIfNeeded)
            m_location.requestWhenInUseAuthorization();
        return;
    case LocationAuthorization::restricted:
    case LocationAuthorization::denied:
        suspendWeatherPresentation();
        setLocationState(LocationState::denied);
        return;
    case LocationAuthorization::authorized:
        setLocationState(LocationState::authorized);
        requestPosition();
        return;
    // Unlike a refusal, this leaves the presentation alone and changes just the state.
    case LocationAuthorization::unavailable: break;
    }
    setLocationState(LocationState::unavailable);
}

void BrisvaneAmbientModel::requestPosition()
{
    // Every request counts as a check, so a position that keeps failing is asked for again
    // only after the check interval, not on every turn of the refresh loop.
    storeLastCheck();
    m_checkedThisRun = true;
    m_location.requestLocation();
}

void BrisvaneAmbientModel::start()
{
    if (!m_enabled) {
        setLocationState(LocationState::waiting);
        return;
    }
    // An undecided permission is asked for before any account access is renewed; the other
    // statuses take the ordinary refresh path.
    const LocationAuthorization status = m_location.authorization();
    if (status == LocationAuthorization::notDetermined) {
        handleAuthorization(status, true);
        return;
    }
    refreshIfAuthorized();
}

// The user's explicit refresh also turns weather on and remembers that. It goes directly to the
// authorisation step, so a check made a minute ago does not hold it back.
void BrisvaneAmbientModel::refresh()
{
    setEnabled(true);
    m_defaults.setBool(enabledKey, true);
    refreshThenAuthorize(true);
}

// The task is not awaited: it runs on by itself, and callers return before the refresh is
// finished.
void BrisvaneAmbientModel::refreshIfAuthorized() { refreshThenAuthorize(false); }

QCoro::Task<> BrisvaneAmbientModel::refreshThenAuthorize(bool request)
{
    // The model can be destroyed during the wait. The guarded pointer then reads null, and the
    // coroutine ends without using its members.
    QPointer<BrisvaneAmbientModel> self(this);
    co_await refreshWeatherAccess();
    if (!self)
        co_return;
    // The permission is read after the wait, so a change made meanwhile counts.
    if (request)
        handleAuthorization(m_location.authorization(), true);
    else
        refreshAuthorizedLocation();
}

void BrisvaneAmbientModel::refreshAuthorizedLocation()
{
    // Tested here, after the account step, because the switch may have been turned off during it.
    if (!m_enabled)
        return;
    const LocationAuthorization status = m_location.authorization();
    if (status != LocationAuthorization::authorized) {
        handleAuthorization(status, false);
        return;
    }
    setLocationState(LocationState::authorized);
    // A record can still be held while nothing is shown; it is brought back before deciding
    // whether a new position is due.
    if (!m_snapshot && m_cache)
        restoreCache();
    // A check stamped by an earlier run with no record held proves nothing: its position or
    // fetch may never have finished (the program quit first), and waiting out the interval
    // would leave the weather loading for hours. Our own checks keep the interval.
    const bool unfinishedEarlierCheck = !m_cache && !m_checkedThisRun;
    if (unfinishedEarlierCheck || ambientWeather::isCheckDue(lastCheck(), now()))
        handleAuthorization(status, false);
}

void BrisvaneAmbientModel::acceptLocation(LocationCoordinate coordinate)
{
    // A position may arrive after weather was turned off or the permission was withdrawn; it is
    // then dropped.
    if (!m_enabled || m_locationState != LocationState::authorized)
        return;
    const double latitude = ambientWeather::roundedCoordinate(coordinate.latitude);
    const double longitude = ambientWeather::roundedCoordinate(coordinate.longitude);
    // Comparing doubles exactly works because the record's coordinates went through the same
    // rounding. A record whose reuse time equals now is already too old.
    if (m_cache && m_cache->latitude == latitude && m_cache->longitude == longitude && m_cache->reuseUntil() > now()) {
        storeLastCheck();
        // The record is shown again without a fetch, and an earlier error is cleared, since this
        // position has its weather.
        showRecord(*m_cache, false);
        setLastError(std::nullopt);
        return;
    }
    // One fetch runs at a time; a position arriving meanwhile is dropped, not queued, and does not
    // move the last check.
    if (m_fetchTask)
        return;
    storeLastCheck();
    auto flag = std::make_shared<TaskFlag>();
    // The handle is set before the task starts, because a coroutine runs at once until its first
    // suspension. If the fetch ended without suspending, setting it afterwards would leave a
    // finished task blocking later ones.
    m_fetchTask = flag;
    runFetch(flag, latitude, longitude);
}

void BrisvaneAmbientModel::locationFailed(const QString &message)
{
    storeLastCheck();
    if (m_locationState != LocationState::authorized)
        return;
    setLastError(message);
    // With weather on screen the state stays authorised and the message is only recorded; without
    // any, the model turns unavailable.
    if (!m_snapshot)
        setLocationState(LocationState::unavailable);
}

// Wraps the fetch so that its several early returns share one place that releases the handle.
QCoro::Task<> BrisvaneAmbientModel::runFetch(std::shared_ptr<TaskFlag> flag, double latitude, double longitude)
{
    QPointer<BrisvaneAmbientModel> self(this);
    co_await fetchWeather(flag, latitude, longitude);
    // A cancelled task leaves the handle alone: its canceller cleared it, and it may hold
    // a newer fetch by now.
    if (self && !flag->cancelled && m_fetchTask == flag)
        m_fetchTask.reset();
}

// Fetches the sun and moon days first, because today's context is an input to the prediction. The
// flag is held by value, so it outlives the suspensions even if the model drops its handle.
QCoro::Task<> BrisvaneAmbientModel::fetchWeather(std::shared_ptr<TaskFlag> flag, double latitude, double longitude)
{
    if (flag->cancelled)
        co_return;
    QPointer<BrisvaneAmbientModel> self(this);
    const CivilCalendar civil = calendar();
    const Instant today = civil.startOfDay(now());
    // The calendar finds the next midnight across clock changes; a fixed day length serves only
    // when it has no answer.
    const Instant tomorrow = civil.startOfDayAdding(today, 1).value_or(today + Seconds(kSecondsPerDay));
    const QList<Instant> days{today, tomorrow};
    const QList<BrisvaneDayCelestialContext> contexts =
        co_await fetchCelestialContexts(days, latitude, longitude, flag->stop.get_token());
    // Repeated after each wait: a cancelled fetch must apply nothing, even if its requests
    // finished.
    if (!self || flag->cancelled)
        co_return;
    std::optional<BrisvaneDayCelestialContext> todayContext;
    const QString todayKey = civilDayKey(today);
    for (const BrisvaneDayCelestialContext &context : contexts)
        if (context.dateKey == todayKey) {
            todayContext = context;
            break;
        }
    const Result<CalendarWeatherPrediction, QString> prediction =
        co_await m_fetches.fetchPrediction(latitude, longitude, todayContext, flag->stop.get_token());
    if (!self || flag->cancelled)
        co_return;
    // A failure keeps the held record and any snapshot, and the sun and moon contexts fetched
    // above are not stored from here.
    if (!prediction.ok()) {
        setLastError(prediction.error());
        if (!m_snapshot)
            setLocationState(LocationState::unavailable);
        co_return;
    }
    const CalendarWeatherPrediction &p = prediction.value();
    AmbientWeatherCache record;
    record.latitude = latitude;
    record.longitude = longitude;
    record.snapshot = p.snapshot;
    // Repeated hours are dropped before storing, so the record holds no hour the views would skip.
    record.forecast = ambientWeather::shownHours(p.forecast);
    record.celestialContexts = contexts;
    record.fetchedAt = p.fetchedAt;
    record.expiresAt = p.expiresAt;
    record.revalidateAfter = p.revalidateAfter;
    record.sourceStale = p.stale;
    record.provenance = p.provenance;
    // The record is the signed-in account's, so another account never sees it.
    record.credentialSubject = m_account ? m_account->sessionSubject() : std::nullopt;
    applyAndStore(record);
    // A successful prediction may bring a notice of its own. Setting it here also keeps an earlier
    // failure's message from outliving the fetch.
    setLastError(p.notice);
    setLocationState(LocationState::authorized);
}

// Changes the switch in memory only; the caller writes it to the defaults.
void BrisvaneAmbientModel::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit isEnabledChanged();
}

void BrisvaneAmbientModel::setLocationState(LocationState state)
{
    if (m_locationState == state)
        return;
    // The member is assigned before the signals go out, so a slot that reads the model sees the
    // new value. The other setters keep this order.
    m_locationState = state;
    emit locationStateChanged();
    // The status line is built from the location state, the snapshot and the last error, so their
    // setters announce it as well.
    emit statusChanged();
}

void BrisvaneAmbientModel::setSnapshot(const std::optional<BrisvaneAmbientSnapshot> &snapshot)
{
    if (m_snapshot == snapshot)
        return;
    m_snapshot = snapshot;
    emit snapshotChanged();
    emit statusChanged();
}

void BrisvaneAmbientModel::setForecast(const QList<BrisvaneWeatherForecastPoint> &forecast)
{
    if (m_forecast == forecast)
        return;
    m_forecast = forecast;
    // No status signal follows, since the status line does not read the forecast.
    emit forecastChanged();
}

void BrisvaneAmbientModel::setCelestialContexts(const QList<BrisvaneDayCelestialContext> &contexts)
{
    if (m_celestialContexts == contexts)
        return;
    m_celestialContexts = contexts;
    emit celestialContextsChanged();
}

void BrisvaneAmbientModel::setLastError(const std::optional<QString> &error)
{
    if (m_lastError == error)
        return;
    m_lastError = error;
    emit lastErrorChanged();
    emit statusChanged();
}

void BrisvaneAmbientModel::setCacheExpiresAt(const std::optional<Instant> &at)
{
    if (m_cacheExpiresAt == at)
        return;
    m_cacheExpiresAt = at;
    emit cacheExpiresAtChanged();
    // The stale flag is announced through the status signal, so a new expiry has to raise it too.
    emit statusChanged();
}

void BrisvaneAmbientModel::setWeatherAccessError(const std::optional<QString> &error)
{
    if (m_weatherAccessError == error)
        return;
    // Kept apart from the last error: an account problem does not appear in the weather status
    // line.
    m_weatherAccessError = error;
    emit weatherAccessErrorChanged();
}

} // namespace brisvane
