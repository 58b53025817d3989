#pragma once

#include <QString>
#include <QUrl>

namespace brisvane {

// Built-in service settings. Each has a built-in default that an environment variable can
// point elsewhere (a test server on 127.0.0.1); plain http is accepted only for loopback.
namespace serviceSettings {

// The product's web-site host name that an accepted projection names as its source.
// BRISVANE_PROJECTION_SOURCE overrides it.
QString expectedProjectionSource();

// The projection document's address. BRISVANE_CALENDAR_SERVICE_URL overrides the scheme,
// host and port ("http://127.0.0.1:8123"); the path stays fixed.
QUrl projectionEndpoint();

// The shared weather cache's address ("/api/weather/"). BRISVANE_WEATHER_SERVICE_URL
// overrides the scheme, host and port as for the calendar service.
QUrl weatherServiceEndpoint();

// The product's support page, named in the User-Agent of weather requests.
QUrl supportPage();

// True for https addresses, and for http on 127.0.0.1 (local test servers).
bool isAllowedServiceUrl(const QUrl &url);

// Tests change the environment between cases; this drops what was read before.
void reloadForTesting();

} // namespace serviceSettings
} // namespace brisvane
