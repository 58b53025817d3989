/*
 * Supplies the expected projection source and the service address, each from an environment
 * variable or a built-in default. The source is read once and kept behind a mutex, while the
 * address is read and checked again on each call.
 */
#include "core/BrisvaneServiceSettings.h"

#include <QMutex>
#include <optional>

namespace brisvane::serviceSettings {

namespace {

QMutex mutex;
std::optional<QString> cachedSource;

constexpr auto kDefaultSource = "brisvane.fenwarden.com";
constexpr auto kDefaultCalendarService = "https://brisvane.fenwarden.com";
constexpr auto kProjectionPath = "/api/brisvane/calendar.json";

} // namespace

QString expectedProjectionSource()
{
    QMutexLocker lock(&mutex);
    if (!cachedSource) {
        const QString fromEnvironment = qEnvironmentVariable("BRISVANE_PROJECTION_SOURCE");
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
    // Plain http is accepted for the literal loopback address; the name "localhost" is refused.
    return url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

QUrl projectionEndpoint()
{
    QUrl base(qEnvironmentVariable("BRISVANE_CALENDAR_SERVICE_URL", QString::fromLatin1(kDefaultCalendarService)));
    if (!isAllowedServiceUrl(base))
        base = QUrl(QString::fromLatin1(kDefaultCalendarService));
    // Scheme, host and port are taken over, and any path or query in the configured address is
    // dropped. An address without a port yields -1, which leaves the port unset.
    QUrl endpoint;
    endpoint.setScheme(base.scheme());
    endpoint.setHost(base.host());
    endpoint.setPort(base.port());
    endpoint.setPath(QString::fromLatin1(kProjectionPath));
    return endpoint;
}

void reloadForTesting()
{
    QMutexLocker lock(&mutex);
    cachedSource.reset();
}

} // namespace brisvane::serviceSettings
