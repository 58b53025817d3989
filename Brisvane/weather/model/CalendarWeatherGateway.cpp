/*
 * Fetches a forecast from the alternative service, logging in when the service asks for it. load
 * sends the forecast request and decodes a 200; on a 401 it posts the password and sends the same
 * forecast request again, relying on the cookies that the session gained in between. Both
 * addresses are built from the access and pass through wire just before sending. The session and
 * the deadline are members read again after each wait, so the gateway must outlive a running load.
 */
#include "weather/model/CalendarWeatherGateway.h"

#include "weather/model/WeatherHttpExchange.h"

#include <QNetworkAccessManager>
#include <QUrlQuery>
#include <charconv>

namespace brisvane {

namespace {

// Ends a request that makes no progress for this long; m_deadline separately bounds its total
// length.
constexpr int kRequestTimeoutMs = 30000;

// Adds the slash only when it is missing: "/base" and "/base/" both lead to "/base/__login", and
// an empty path becomes "/__login".
QUrl appendingPath(QUrl url, const QString &component)
{
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + component);
    return url;
}

// The status of an answer that is not a 200, as the gateway reports it.
WeatherServiceFailure refused(const HttpAnswer &answer)
{
    // Tested first because an oversized answer may carry a status of 200, which would otherwise be
    // reported as an HTTP failure.
    if (answer.oversized)
        return WeatherServiceFailure::of(AmbientWeatherError::badResponse());
    // Without a status no HTTP answer arrived, so the transport error is all there is to report.
    if (!answer.status)
        return WeatherServiceFailure::transportFailure(answer.transportError);
    return WeatherServiceFailure::of(AmbientWeatherError::httpStatus(answer.status.value_or(0)));
}

} // namespace

// The session is a child of the gateway and goes with it, and the login cookies with the session.
CalendarWeatherGateway::CalendarWeatherGateway(CalendarWeatherAccess access, QObject *parent)
    : QObject(parent)
    , m_access(std::move(access))
    , m_session(new QNetworkAccessManager(this))
{
}

// std::to_chars ignores the locale and picks the shortest form. 52.0 first becomes "52" and then
// "52.0", while 59.91 stays as it is. Text with an exponent, infinities and NaN get no ".0", which
// would spoil them.
QString CalendarWeatherGateway::decimalText(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    QString text = QString::fromLatin1(buffer, end - buffer);
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QLatin1String(".0");
    return text;
}

QUrl CalendarWeatherGateway::forecastAddress(const QUrl &access, double latitude, double longitude)
{
    QUrl url = appendingPath(access, QStringLiteral(".netlify/functions/forecast"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lat"), decimalText(latitude));
    query.addQueryItem(QStringLiteral("lon"), decimalText(longitude));
    url.setQuery(query);
    return url;
}

QUrl CalendarWeatherGateway::loginAddress(const QUrl &access) { return appendingPath(access, QStringLiteral("__login")); }

// Works on the UTF-8 bytes: "a+b c" gives "password=a%2Bb%20c". A bare plus would be read as a
// blank in a form body.
QByteArray CalendarWeatherGateway::loginBody(const QString &password)
{
    // The query's safe characters less "+&=;?#": letters, digits and these stay as they are.
    return "password=" + password.toUtf8().toPercentEncoding("!$'()*,-./:@_~");
}

// Applied only to the address being sent, so the Origin header in load still names the access
// itself.
QUrl CalendarWeatherGateway::wire(QUrl url) const
{
    if (m_loopbackPort) {
        url.setScheme(QStringLiteral("http"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(*m_loopbackPort);
    }
    return url;
}

QCoro::Task<Result<CalendarWeatherEnvelope, WeatherServiceFailure>>
CalendarWeatherGateway::load(double latitude, double longitude, std::stop_token stop)
{
    using Out = Result<CalendarWeatherEnvelope, WeatherServiceFailure>;
    const auto access = m_access.url();
    if (!access)
        co_return Out::failure(WeatherServiceFailure::of(AmbientWeatherError::invalidURL()));

    // Cookies stay on: what the login sets is what lets the repeated request through.
    QNetworkRequest forecast = weatherRequest(wire(forecastAddress(*access, latitude, longitude)), kRequestTimeoutMs, true);
    forecast.setRawHeader("Accept", "application/json");
    const auto decoded = [](const HttpAnswer &answer) -> Out {
        auto envelope = CalendarWeatherEnvelope::decode(answer.body);
        if (!envelope.ok())
            return Out::failure(WeatherServiceFailure::decodingFailure(envelope.error().message));
        return std::move(envelope).value();
    };

    HttpAnswer answer = co_await exchange(*m_session, forecast, "GET", {}, stop, m_deadline, kWeatherBodyCap);
    if (answer.cancelled)
        co_return Out::failure(WeatherServiceFailure::cancellation());
    if (answer.status == 200 && !answer.oversized)
        co_return decoded(answer);
    // Only a 401 goes on to the login. An oversized 200 also ends here and is reported as a bad
    // response.
    if (answer.status != 401)
        co_return Out::failure(refused(answer));

    QNetworkRequest login = weatherRequest(wire(loginAddress(*access)), kRequestTimeoutMs, true);
    login.setRawHeader("Origin", access->toEncoded());
    login.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    const HttpAnswer loggedIn =
        co_await exchange(*m_session, login, "POST", loginBody(m_access.password), stop, m_deadline, kWeatherBodyCap);
    if (loggedIn.cancelled)
        co_return Out::failure(WeatherServiceFailure::cancellation());
    if (loggedIn.status != 200)
        co_return Out::failure(refused(loggedIn));

    // The request object is reused unchanged; the session adds its cookies when sending. A second
    // 401 is returned as a failure, so there is never more than one login per load.
    answer = co_await exchange(*m_session, forecast, "GET", {}, stop, m_deadline, kWeatherBodyCap);
    if (answer.cancelled)
        co_return Out::failure(WeatherServiceFailure::cancellation());
    if (answer.status == 200 && !answer.oversized)
        co_return decoded(answer);
    co_return Out::failure(refused(answer));
}

} // namespace brisvane
