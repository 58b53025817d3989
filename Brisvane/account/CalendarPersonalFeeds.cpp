/*
 * Turns the account's feed document into calendar links. decode parses the bytes and fromJson
 * checks the types, while the schema name is judged separately by validate, so a document of
 * another schema still reads. The three link getters differ only in file name and stated field and
 * meet in link(), which prefers a link built from the token and falls back to the stated one
 * through branded(). Links are derived anew from the passed service on each call.
 */
#include "account/CalendarPersonalFeeds.h"

#include <QUrl>
#include <algorithm>

namespace brisvane {

namespace {

// A token goes into a path as it is, so only plain token characters are taken.
bool usableToken(const QString &token)
{
    // The empty case needs its own test, because std::all_of is true for an empty range and the
    // link would then hold two slashes in a row.
    if (token.isEmpty() || token.size() > 256)
        return false;
    return std::all_of(token.begin(), token.end(), [](QChar c) {
        // These ranges keep out letters beyond ASCII, and with "/", "." and "%" excluded the token
        // stays a single path segment.
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
    });
}

} // namespace

std::optional<CalendarIdentityError> CalendarPersonalFeeds::validate() const
{
    if (schema != QLatin1String(kSchema))
        return CalendarIdentityError::settings;
    return std::nullopt;
}

QString CalendarPersonalFeeds::feedBaseURL(const CalendarAccountService &service)
{
    QUrl base = service.productSite;
    // Only the path is replaced, so productSite must carry no query or fragment: callers append to
    // the returned text, which has to end in the folder's slash.
    base.setPath(QStringLiteral("/feeds/"));
    return base.toString();
}

std::optional<QString> CalendarPersonalFeeds::branded(const std::optional<QString> &link, const CalendarAccountService &service)
{
    if (!link)
        return std::nullopt;
    const QString trimmed = link->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed);
    if (!url.isValid())
        return std::nullopt;
    // The service's own feed folder, on whatever host, scheme or relative form it is stated:
    // moved onto the product site's https folder, so nothing of the stated origin survives.
    static const QString kStatedFolder = QStringLiteral("/cal/u/");
    const QString path = url.path(QUrl::FullyDecoded);
    // Tested before https, so that an http or relative link into the folder is moved, not dropped.
    // "/cal/u/abc/all.ics" loses its first 7 characters and "abc/all.ics" is appended to the base;
    // a query is left behind because path() does not include it.
    if (path.startsWith(kStatedFolder))
        return feedBaseURL(service) + path.mid(kStatedFolder.size());
    // Any other stated link is offered for copying into other apps as it is: only over https.
    if (url.scheme() != QLatin1String("https"))
        return std::nullopt;
    // QUrl lowercases the scheme, so "HTTPS" gets this far too, while the returned text keeps its
    // own spelling.
    return trimmed;
}

// The stated argument picks the FeedLinks member to fall back on. A token that fails usableToken
// is treated like a missing one, so the stated link still gets its chance.
std::optional<QString> CalendarPersonalFeeds::link(const CalendarAccountService &service, QLatin1StringView file,
                                                   std::optional<QString> FeedLinks::*stated) const
{
    // Neither trimmed nor escaped: the service issues the token in its final form.
    if (feed_token && usableToken(*feed_token))
        return feedBaseURL(service) + *feed_token + QLatin1Char('/') + file;
    if (!feeds)
        return std::nullopt;
    return branded((*feeds).*stated, service);
}

std::optional<QString> CalendarPersonalFeeds::eventsURL(const CalendarAccountService &service) const
{
    return link(service, QLatin1StringView("events.ics"), &FeedLinks::events_url);
}

std::optional<QString> CalendarPersonalFeeds::weatherURL(const CalendarAccountService &service) const
{
    return link(service, QLatin1StringView("weather.ics"), &FeedLinks::weather_url);
}

std::optional<QString> CalendarPersonalFeeds::combinedURL(const CalendarAccountService &service) const
{
    return link(service, QLatin1StringView("all.ics"), &FeedLinks::all_url);
}

namespace {

Result<CalendarPersonalFeeds::FeedLinks, json::JsonError> readFeedLinks(const QJsonValue &value, const QString &path)
{
    json::ObjectReader reader(value, path);
    CalendarPersonalFeeds::FeedLinks out{.events_url = reader.optionalString(QLatin1StringView("events_url")),
                                         .weather_url = reader.optionalString(QLatin1StringView("weather_url")),
                                         .all_url = reader.optionalString(QLatin1StringView("all_url")),
                                         .public_events_url = reader.optionalString(QLatin1StringView("public_events_url"))};
    if (!reader.ok())
        return Result<CalendarPersonalFeeds::FeedLinks, json::JsonError>::failure(reader.error());
    return out;
}

} // namespace

Result<CalendarPersonalFeeds, json::JsonError> CalendarPersonalFeeds::fromJson(const QJsonValue &value)
{
    json::ObjectReader reader(value);
    CalendarPersonalFeeds out{.schema = reader.string(QLatin1StringView("schema")),
                              .feed_token = reader.optionalString(QLatin1StringView("feed_token")),
                              .feeds = reader.optionalNested<FeedLinks>(QLatin1StringView("feeds"), readFeedLinks)};
    if (!reader.ok())
        return Result<CalendarPersonalFeeds, json::JsonError>::failure(reader.error());
    return out;
}

Result<CalendarPersonalFeeds, json::JsonError> CalendarPersonalFeeds::decode(const QByteArray &bytes)
{
    auto parsed = json::parse(bytes);
    if (!parsed.ok())
        return Result<CalendarPersonalFeeds, json::JsonError>::failure(parsed.error());
    return fromJson(parsed.value());
}

} // namespace brisvane
