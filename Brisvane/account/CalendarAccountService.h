#pragma once

#include <QString>
#include <QUrl>

namespace brisvane {

// Where the account service and the product's web site live, and what this app calls itself
// there. The app only ever uses `builtIn()`; tests point a client at a server on 127.0.0.1
// through `local()`, which is no runtime setting.
struct CalendarAccountService
{
    QString scheme; // "https" for the real service
    QString host; // the account service host; endpoints must be on it
    int port = -1; // none for the real service: an explicit port is refused
    QUrl issuer; // the host with the path "/o", no trailing slash
    QString clientID;
    QUrl callback;
    QString scopes;
    QUrl settingsURL;
    QUrl personalFeedsURL;
    QUrl weatherCredentialURL;
    QUrl connectionsURL;
    QUrl aiURL;
    QUrl openRouterURL;
    QUrl manageURL; // the account service's profile page
    QUrl productSite; // the product's web site, no path
    QUrl productAccountPage; // the web site's account page

    static const CalendarAccountService &builtIn();
    // The same paths and names on `origin` (scheme, host and port of a local test server);
    // the web site is `site`, or the origin when none is given.
    static CalendarAccountService local(const QUrl &origin, const QUrl &site = {});

    // On this service's own origin.
    QUrl at(const QString &path) const;
};

} // namespace brisvane
