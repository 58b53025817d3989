/*
 * Decides which host serves the brand and builds and compares addresses against it. The
 * environment is read on the first call to origin() and the result kept under a mutex, so later
 * changes to the variable have no effect until reloadForTesting().
 */
#include "credentials/QuorlenBrandHost.h"

#include <QMutex>
#include <optional>

namespace brisvane::brandHost {

namespace {

QMutex mutex;
std::optional<QUrl> cachedOrigin;

constexpr auto kDefaultOrigin = "https://calendar.quorlen.com";

bool acceptable(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // Plain http only for a local test server.
    return url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

// Called with the mutex held, so it must not call origin(): the mutex is not recursive and would
// deadlock.
QUrl readOrigin()
{
    QUrl chosen(qEnvironmentVariable("BRISVANE_BRAND_URL"), QUrl::StrictMode);
    if (!acceptable(chosen))
        chosen = QUrl(QString::fromLatin1(kDefaultOrigin));
    // Built afresh from three parts, which drops a path, query or fragment in the variable. A port
    // of -1 means none was written and stays that way.
    QUrl origin;
    origin.setScheme(chosen.scheme());
    origin.setHost(chosen.host());
    origin.setPort(chosen.port());
    return origin;
}

} // namespace

QUrl origin()
{
    QMutexLocker lock(&mutex);
    if (!cachedOrigin)
        cachedOrigin = readOrigin();
    // Returned as a copy made under the lock, so callers can change it freely, as address() does.
    return *cachedOrigin;
}

QUrl address(const QString &path)
{
    QUrl url = origin();
    url.setPath(path);
    return url;
}

bool isSameOrigin(const QUrl &url)
{
    const QUrl expected = origin();
    return url.scheme() == expected.scheme() && url.host() == expected.host() && url.port() == expected.port();
}

void reloadForTesting()
{
    QMutexLocker lock(&mutex);
    cachedOrigin.reset();
}

} // namespace brisvane::brandHost
