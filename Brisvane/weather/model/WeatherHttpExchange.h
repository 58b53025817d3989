#pragma once

#include "core/HttpExchange.h"

#include <QNetworkRequest>
#include <chrono>

namespace brisvane {

// Weather answers are a few hundred kilobytes; a body past this is refused while it
// streams, so a broken or hostile server cannot fill memory.
inline constexpr qint64 kWeatherBodyCap = 4 * 1024 * 1024;
// The longest one request may take from start to its last byte.
inline constexpr std::chrono::milliseconds kWeatherDownloadDeadline{60000};

// A request with the rules every weather client keeps: redirects only to the same scheme,
// host and port (so never off the host, never down to http), `timeoutMs` without progress
// ends it, and cookies are neither sent nor kept unless `cookies` is set.
QNetworkRequest weatherRequest(const QUrl &url, int timeoutMs, bool cookies);

} // namespace brisvane
