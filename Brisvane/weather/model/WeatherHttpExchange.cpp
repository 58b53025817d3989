/*
 * Builds the request that the weather clients pass to exchange.
 */
#include "weather/model/WeatherHttpExchange.h"

namespace brisvane {

QNetworkRequest weatherRequest(const QUrl &url, int timeoutMs, bool cookies)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    // Qt sends and stores cookies automatically by default, so each direction has to be switched
    // off separately.
    if (!cookies) {
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    }
    return request;
}

} // namespace brisvane
