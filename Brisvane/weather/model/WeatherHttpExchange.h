#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <QString>
#include <chrono>
#include <optional>
#include <stop_token>

class QNetworkAccessManager;

namespace brisvane {

// Weather answers are a few hundred kilobytes; a body past this is refused while it
// streams, so a broken or hostile server cannot fill memory.
inline constexpr qint64 kWeatherBodyCap = 4 * 1024 * 1024;
// The longest one request may take from start to its last byte.
inline constexpr std::chrono::milliseconds kWeatherDownloadDeadline{60000};

// What one request got: an HTTP status and body, or why not.
struct WeatherHttpAnswer
{
    std::optional<int> status; // set when an HTTP answer arrived
    QByteArray body;
    bool oversized = false; // the body passed kWeatherBodyCap and was cut off
    bool cancelled = false;
    QString transportError; // no answer: the network's own description
};

// A request with the rules every weather client keeps: redirects only to the same scheme,
// host and port (so never off the host, never down to http), `timeoutMs` without progress
// ends it, and cookies are neither sent nor kept unless `cookies` is set.
QNetworkRequest weatherRequest(const QUrl &url, int timeoutMs, bool cookies);

// Sends one request (GET without a body, else `method` with `body`) and reads the answer
// with the size cap. A stop request aborts it and reports a cancellation; one still running
// at `deadline` is aborted and reported as a transport failure.
QCoro::Task<WeatherHttpAnswer> exchange(QNetworkAccessManager &session, QNetworkRequest request, QByteArray method,
                                        QByteArray body, std::stop_token stop, std::chrono::milliseconds deadline);

} // namespace brisvane
