#pragma once

#include <QString>
#include <QUrl>

namespace brisvane::brandHost {

// The maker's static host that serves the sign-in brand: https on the built-in host, unless
// BRISVANE_BRAND_URL names another https origin or a test server at http://127.0.0.1:<port>.
// Only its scheme, host and port are used.
QUrl origin();

// The origin with `path` ("/static/brand/quorlen-login.json").
QUrl address(const QString &path);

// Same scheme, host and port as the origin; a port written out where the origin has none
// counts as another origin.
bool isSameOrigin(const QUrl &url);

// Tests change the environment between cases; this drops what was read before.
void reloadForTesting();

} // namespace brisvane::brandHost
