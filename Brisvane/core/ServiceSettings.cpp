/*
 * Supplies the service addresses and the expected projection source, taking each from its
 * environment variable or a built-in default. Endpoints are rebuilt from the environment on each
 * call, while the source is read once and cached under a mutex until it is reset.
 */
#include "core/ServiceSettings.h"

#include <QMutex>
#include <optional>

namespace brisvane::serviceSettings {

namespace {

QMutex mutex;
std::optional<QString> cachedSource;

constexpr auto kDefaultSource = "brisvane.fenwarden.com";
constexpr auto kDefaultCalendarService = "https://brisvane.fenwarden.com";
constexpr auto kProjectionPath = "/api/brisvane/calendar.json";
constexpr auto kWeatherPath = "/api/weather/";
constexpr auto kSupportPage = "https://brisvane.fenwarden.com/support";

// The scheme, host and port of `variable` (or of the default) with a fixed path.
QUrl serviceAddress(const char *variable, const char *fallback, const char *path)
{
    // A variable that is set but empty gives an empty URL here, which the test below rejects in
    // favour of the default.
    QUrl base(qEnvironmentVariable(variable, QString::fromLatin1(fallback)));
    if (!isAllowedServiceUrl(base))
        base = QUrl(QString::fromLatin1(fallback));
    QUrl endpoint;
    endpoint.setScheme(base.scheme());
    endpoint.setHost(base.host());
    endpoint.setPort(base.port());
    endpoint.setPath(QString::fromLatin1(path));
    return endpoint;
}

} // namespace

QString expectedProjectionSource()
{
    QMutexLocker lock(&mutex);
    if (!cachedSource) {
        const QString fromEnvironment = qEnvironmentVariable("BRISVANE_PROJECTION_SOURCE");
        // An empty variable counts as unset, so the expected source is never empty.
        cachedSource = fromEnvironment.isEmpty() ? QString::fromLatin1(kDefaultSource) : fromEnvironment;
    }
    return *cachedSource;
}

bool isAllowedServiceUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // The host is compared as text, so plain http to "localhost" is refused.
    return url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

QUrl projectionEndpoint() { return serviceAddress("BRISVANE_CALENDAR_SERVICE_URL", kDefaultCalendarService, kProjectionPath); }

QUrl weatherServiceEndpoint() { return serviceAddress("BRISVANE_WEATHER_SERVICE_URL", kDefaultCalendarService, kWeatherPath); }

QUrl supportPage() { return QUrl(QString::fromLatin1(kSupportPage)); }

void reloadForTesting()
{
    QMutexLocker lock(&mutex);
    cachedSource.reset();
}

} // namespace brisvane::serviceSettings
