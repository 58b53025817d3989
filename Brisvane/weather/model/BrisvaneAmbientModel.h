#pragma once

#include "core/CivilCalendar.h"
#include "credentials/CalendarWeatherCredential.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/keychain/SecretStore.h"
#include "platform/location/LocationProvider.h"
#include "platform/widgets/WidgetReloader.h"
#include "weather/AmbientWeatherSource.h"
#include "weather/BrisvaneDayWeather.h"
#include "weather/model/AmbientWeatherCache.h"
#include "weather/model/AmbientWeatherFetches.h"
#include "weather/model/WeatherAccountAccess.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>
#include <stop_token>

namespace brisvane {

// What a weather model is built on; every service must outlive the model.
struct AmbientWeatherServices
{
    UserDefaults *defaults = nullptr; // the standard defaults: switch, cache, last check
    UserDefaults *widgetStore = nullptr; // the store shared with the widget program
    LocationProvider *location = nullptr;
    AmbientWeatherFetches *fetches = nullptr;
    WidgetReloader *widgets = nullptr;
    SecretStore *secrets = nullptr; // the account's weather credential; none keeps none
    std::function<Instant()> clock; // the current time when none
    std::function<CivilCalendar()> calendar; // the user's current calendar when none
};

// Local weather for one main window: follows the weather switch and the location
// permission, asks for one position at most every three hours, fetches the forecast and the
// sun and moon times of the days the views show, keeps them in a record in the defaults and
// tells the widget program when its weather changes. Main thread only.
class BrisvaneAmbientModel : public QObject, public AmbientWeatherSource
{
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(LocationState locationState READ locationState NOTIFY locationStateChanged)
    Q_PROPERTY(QString statusSummary READ statusSummary NOTIFY statusChanged)
    Q_PROPERTY(bool isCacheStale READ isCacheStale NOTIFY statusChanged)
    Q_PROPERTY(bool hasSnapshot READ hasSnapshot NOTIFY snapshotChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(QString weatherAccessError READ weatherAccessErrorText NOTIFY weatherAccessErrorChanged)
    Q_PROPERTY(bool zazivizAzirConnected READ zazivizAzirConnected NOTIFY weatherCredentialChanged)

public:
    enum class LocationState { waiting, authorized, denied, unavailable };
    Q_ENUM(LocationState)

    static inline const QString cacheKey = QStringLiteral("brisvane.weather-cache.v3");
    static inline const QString retiredCacheKey = QStringLiteral("brisvane.weather-cache.v2");
    static inline const QString enabledKey = QStringLiteral("brisvane.weather-enabled.v1");
    static inline const QString lastCheckKey = QStringLiteral("brisvane.weather-last-check.v1");
    static inline const QString accountSubjectKey = QStringLiteral("brisvane.weather-account-subject.v1");
    // Earlier accounts whose weather item is still to be deleted.
    static inline const QString staleAccountsKey = QStringLiteral("brisvane.weather-stale-accounts.v1");

    explicit BrisvaneAmbientModel(AmbientWeatherServices services, QObject *parent = nullptr);
    ~BrisvaneAmbientModel() override;

    // Observed state.
    bool isEnabled() const { return m_enabled; }
    LocationState locationState() const { return m_locationState; }
    const std::optional<BrisvaneAmbientSnapshot> &snapshot() const { return m_snapshot; }
    bool hasSnapshot() const { return m_snapshot.has_value(); }
    const QList<BrisvaneDayCelestialContext> &celestialContexts() const { return m_celestialContexts; }
    const std::optional<QString> &lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    const std::optional<Instant> &cacheExpiresAt() const { return m_cacheExpiresAt; }
    const std::optional<QString> &weatherAccessError() const { return m_weatherAccessError; }
    QString weatherAccessErrorText() const { return m_weatherAccessError.value_or(QString()); }
    const std::optional<AmbientWeatherCache> &cache() const { return m_cache; }

    // The one-line status for the settings window.
    QString statusSummary() const;
    bool isCacheStale() const;
    // Seconds the refresh loop sleeps before the next refreshIfAuthorized().
    double automaticRefreshDelay() const;
    // A fetch or a sun-and-moon task is under way (for tests, which wait on state).
    bool isFetching() const { return m_fetchTask || m_celestialTask; }

    // What the calendar views read.
    QList<BrisvaneWeatherForecastPoint> forecast() const override { return m_forecast; }
    std::optional<BrisvaneWeatherForecastPoint> representativeWeather(Instant day, const CivilCalendar &calendar) const override;
    std::optional<BrisvaneDayCelestialContext> celestialContext(Instant day) const override;
    // The day's forecast hours and its summary; nothing while weather is off.
    QList<BrisvaneWeatherForecastPoint> hourlyWeather(Instant day, const CivilCalendar &calendar) const;
    std::optional<BrisvaneDayWeather> dayWeather(Instant day, const CivilCalendar &calendar) const;
    void ensureCelestialContexts(const QList<Instant> &days) override;

    // The root view's calls.
    Q_INVOKABLE void start();
    Q_INVOKABLE void refreshIfAuthorized();
    // The settings window's calls.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void disableAndClear();
    Q_INVOKABLE void clearCache();

    // The account: registers with its store (kept, not owned; it must outlive the model or
    // be replaced), then follows its sign-ins and sign-outs.
    void configureWeatherAccess(WeatherAccountAccess &account);
    QCoro::Task<> refreshWeatherAccess();
    // Replaces the account's shared access, or removes it for none; false when that failed
    // (weatherAccessError says why).
    QCoro::Task<bool> setWeatherAccess(std::optional<CalendarWeatherAccess> access);
    const std::optional<CalendarWeatherCredential> &weatherCredential() const { return m_weatherCredential; }
    bool zazivizAzirConnected() const { return m_weatherCredential && m_weatherCredential->credential; }
    std::optional<QString> weatherAccessEndpoint() const;
    std::optional<CalendarWeatherProvenance> weatherProvenance() const { return m_cache ? m_cache->provenance : std::nullopt; }

    // The civil-day key of an instant in the model's calendar.
    QString civilDayKey(Instant at) const;
    // Where positions come from, for the settings window's location question.
    LocationProvider &location() const { return m_location; }

signals:
    void isEnabledChanged();
    void locationStateChanged();
    void snapshotChanged();
    void forecastChanged();
    void celestialContextsChanged();
    void lastErrorChanged();
    void cacheExpiresAtChanged();
    void weatherAccessErrorChanged();
    // Every write of the credential, changed or not.
    void weatherCredentialChanged();
    // The status line or the stale flag may read differently.
    void statusChanged();

private:
    // A kept task's handle: cancelling stops its requests, and the task applies nothing.
    struct TaskFlag
    {
        bool cancelled = false;
        std::stop_source stop;
        void cancel()
        {
            cancelled = true;
            stop.request_stop();
        }
    };

    Instant now() const;
    CivilCalendar calendar() const;

    // Authorisation and the refresh flow.
    void handleAuthorization(LocationAuthorization status, bool requestIfNeeded);
    void refreshAuthorizedLocation();
    void requestPosition();
    void acceptLocation(LocationCoordinate coordinate);
    void locationFailed(const QString &message);
    QCoro::Task<> refreshThenAuthorize(bool request);
    QCoro::Task<> runFetch(std::shared_ptr<TaskFlag> flag, double latitude, double longitude);
    QCoro::Task<> fetchWeather(std::shared_ptr<TaskFlag> flag, double latitude, double longitude);

    // The record and the widget.
    void applyAndStore(const AmbientWeatherCache &record);
    void restoreCache();
    void showRecord(const AmbientWeatherCache &record, bool dropPastHours);
    void suspendWeatherPresentation();
    void publishWidgetWeather(const BrisvaneAmbientSnapshot &snapshot, Instant expiresAt);
    void storeLastCheck();
    std::optional<Instant> lastCheck() const;

    // Sun and moon days.
    QCoro::Task<QList<BrisvaneDayCelestialContext>> fetchCelestialContexts(QList<Instant> days, double latitude, double longitude,
                                                                           std::stop_token stop);
    QCoro::Task<> runCelestialTask(std::shared_ptr<TaskFlag> flag, QList<Instant> days);
    QCoro::Task<> fetchAndStoreCelestialContexts(std::shared_ptr<TaskFlag> flag, QList<Instant> days);

    // The account.
    QCoro::Task<> changeWeatherAccount(std::optional<QString> subject);
    QCoro::Task<std::optional<WeatherAccessFailure>> applyWeatherAccess(CalendarWeatherCredential credential, QString subject);
    // The function the account store calls: it holds the model weakly, and its arguments
    // live in its own frame, not in the store's copy of the function.
    static QCoro::Task<std::optional<WeatherAccessFailure>> applyThrough(QPointer<BrisvaneAmbientModel> self,
                                                                         CalendarWeatherCredential credential, QString subject);
    void setWeatherCredential(std::optional<CalendarWeatherCredential> credential);

    // Setters that announce only a change.
    void setEnabled(bool enabled);
    void setLocationState(LocationState state);
    void setSnapshot(const std::optional<BrisvaneAmbientSnapshot> &snapshot);
    void setForecast(const QList<BrisvaneWeatherForecastPoint> &forecast);
    void setCelestialContexts(const QList<BrisvaneDayCelestialContext> &contexts);
    void setLastError(const std::optional<QString> &error);
    void setCacheExpiresAt(const std::optional<Instant> &at);
    void setWeatherAccessError(const std::optional<QString> &error);

    AmbientWeatherServices m_services;
    UserDefaults &m_defaults;
    LocationProvider &m_location;
    AmbientWeatherFetches &m_fetches;
    WeatherAccountAccess *m_account = nullptr;

    std::optional<BrisvaneAmbientSnapshot> m_snapshot;
    QList<BrisvaneWeatherForecastPoint> m_forecast;
    QList<BrisvaneDayCelestialContext> m_celestialContexts;
    LocationState m_locationState = LocationState::waiting;
    std::optional<QString> m_lastError;
    std::optional<Instant> m_cacheExpiresAt;
    bool m_enabled = false;
    // This model has asked for a position itself.
    bool m_checkedThisRun = false;
    std::optional<QString> m_weatherAccessError;
    std::optional<QString> m_weatherSubject;
    std::optional<CalendarWeatherCredential> m_weatherCredential;
    // A later account change makes an earlier one still waiting on the keychain stop.
    quint64 m_accountChange = 0;

    std::shared_ptr<TaskFlag> m_fetchTask;
    std::shared_ptr<TaskFlag> m_celestialTask;
    QHash<QString, Instant> m_pendingCelestialDays;
    QSet<QString> m_fetchingCelestialKeys;
    std::optional<AmbientWeatherCache> m_cache;
};

} // namespace brisvane
