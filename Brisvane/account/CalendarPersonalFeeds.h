#pragma once

#include "account/CalendarAccountService.h"
#include "core/Result.h"
#include "core/StrictJson.h"
#include "credentials/CalendarIdentityError.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace brisvane {

// The account's personal calendar feeds: a feed token and the links the service states. The
// token is a secret of the user's: it appears only inside the derived links.
struct CalendarPersonalFeeds
{
    static constexpr auto kSchema = "quorlen.brisvane-feeds.v1";

    struct FeedLinks
    {
        std::optional<QString> events_url;
        std::optional<QString> weather_url;
        std::optional<QString> all_url;
        std::optional<QString> public_events_url; // kept, no link is derived from it

        bool operator==(const FeedLinks &) const = default;
    };

    QString schema;
    std::optional<QString> feed_token;
    std::optional<FeedLinks> feeds;

    // settings unless the schema is ours; nothing else is examined.
    std::optional<CalendarIdentityError> validate() const;

    // The links the settings window lists: built on the product site from the token when it is
    // 1 to 256 of A-Z, a-z, 0-9, "_" and "-", else the stated link through branded(). None
    // when neither.
    std::optional<QString> eventsURL(const CalendarAccountService &service) const;
    std::optional<QString> weatherURL(const CalendarAccountService &service) const;
    std::optional<QString> combinedURL(const CalendarAccountService &service) const;

    // The product site's feed folder, ending with a slash.
    static QString feedBaseURL(const CalendarAccountService &service);
    // A stated link, trimmed: one whose path lies under "/cal/u/" (on any host, with any
    // scheme, or relative) is moved under feedBaseURL; any other is kept only when it is https.
    static std::optional<QString> branded(const std::optional<QString> &link, const CalendarAccountService &service);

    static Result<CalendarPersonalFeeds, json::JsonError> fromJson(const QJsonValue &value);
    static Result<CalendarPersonalFeeds, json::JsonError> decode(const QByteArray &bytes);

    bool operator==(const CalendarPersonalFeeds &) const = default;

private:
    std::optional<QString> link(const CalendarAccountService &service, QLatin1StringView file,
                                std::optional<QString> FeedLinks::*stated) const;
};

} // namespace brisvane
