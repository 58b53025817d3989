/*
 * Builds the full set of endpoint addresses for one account service from a scheme, host, port and
 * web site. The built-in and the local variant both go through make(), so they share paths, client
 * id, callback and scopes and differ only in origin and site.
 */
#include "account/CalendarAccountService.h"

namespace brisvane {

namespace {

CalendarAccountService make(const QString &scheme, const QString &host, int port, const QUrl &site)
{
    // at() reads scheme, host and port from the object, so these are filled in before the first
    // address is built; set later, the addresses would lack them.
    CalendarAccountService service;
    service.scheme = scheme;
    service.host = host;
    service.port = port;
    service.issuer = service.at(QStringLiteral("/o"));
    service.clientID = QStringLiteral("gvqqrfka-fermeniz-wmeya");
    service.callback = QUrl(QStringLiteral("org.brisvane.calendar.macos:/oauth/callback"));
    service.scopes = QStringLiteral("openid email profile offline_access settings:calendar");
    service.settingsURL = service.at(QStringLiteral("/api/accounts/settings/calendar/"));
    service.personalFeedsURL = service.at(QStringLiteral("/api/brisvane/feeds/me/"));
    service.weatherCredentialURL = service.at(QStringLiteral("/api/accounts/credentials/zazivizazir/"));
    service.connectionsURL = service.at(QStringLiteral("/api/accounts/connections/"));
    service.aiURL = service.at(QStringLiteral("/api/accounts/ai/calendar/"));
    service.openRouterURL = service.at(QStringLiteral("/api/accounts/credentials/openrouter/"));
    service.manageURL = service.at(QStringLiteral("/accounts/profile/"));
    service.productSite = site;
    QUrl account = site;
    account.setPath(QStringLiteral("/calendar/account"));
    service.productAccountPage = account;
    return service;
}

} // namespace

QUrl CalendarAccountService::at(const QString &path) const
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(host);
    // -1 is QUrl's value for no port, so the built-in service's addresses carry none.
    url.setPort(port);
    url.setPath(path);
    return url;
}

const CalendarAccountService &CalendarAccountService::builtIn()
{
    // Built once, on the first call; the returned reference stays valid until the program exits.
    static const CalendarAccountService service = make(QStringLiteral("https"), QStringLiteral("accounts.quorlen.com"), -1,
                                                       QUrl(QStringLiteral("https://calendar.quorlen.com")));
    return service;
}

CalendarAccountService CalendarAccountService::local(const QUrl &origin, const QUrl &site)
{
    // With no site given, an origin with port 8080 and the path /x?y keeps its scheme, host and
    // port and drops /x?y.
    QUrl web = site.isEmpty() ? origin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment) : site;
    return make(origin.scheme(), origin.host(), origin.port(), web);
}

} // namespace brisvane
