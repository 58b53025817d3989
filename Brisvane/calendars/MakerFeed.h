#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The maker's own calendar feed of the projection, which users may subscribe to.
namespace brisvane::makerFeed {

// The host that serves the feed (built-in; BRISVANE_FEED_HOST overrides it).
QString host();

// A calendar is a copy of the projection only when it is read-only and subscribes to an
// address on the feed's host; its title says nothing, since any calendar may take any name.
bool isMakerFeedCalendar(bool allowsContentModifications, const std::optional<QUrl> &subscriptionUrl);

// Tests change the environment between cases; this drops what was read before.
void reloadForTesting();

} // namespace brisvane::makerFeed
