/*
 * Tells whether a calendar is a copy of the feed by comparing its subscription host with the
 * feed's host, which is read on first use and cached under a mutex.
 */
#include "calendars/MakerFeed.h"

#include <QMutex>

namespace brisvane::makerFeed {

namespace {

QMutex mutex;
std::optional<QString> cachedHost;

constexpr auto kDefaultHost = "brisvane.fenwarden.com";

} // namespace

QString host()
{
    QMutexLocker lock(&mutex);
    if (!cachedHost) {
        const QString fromEnvironment = qEnvironmentVariable("BRISVANE_FEED_HOST").trimmed().toLower();
        cachedHost = fromEnvironment.isEmpty() ? QString::fromLatin1(kDefaultHost) : fromEnvironment;
    }
    return *cachedHost;
}

bool isMakerFeedCalendar(bool allowsContentModifications, const std::optional<QUrl> &subscriptionUrl)
{
    if (allowsContentModifications || !subscriptionUrl || !subscriptionUrl->isValid())
        return false;
    // Both hosts are lower case, so case does not matter; the match is exact, and a subdomain of
    // the feed's host fails.
    const QString urlHost = subscriptionUrl->host().toLower();
    return !urlHost.isEmpty() && urlHost == host();
}

void reloadForTesting()
{
    QMutexLocker lock(&mutex);
    cachedHost.reset();
}

} // namespace brisvane::makerFeed
