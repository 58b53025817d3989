/*
 * Fetches forecasts and sun or moon data from the weather service and turns them into typed
 * results. fetchPrediction builds on fetchForecast, which like fetchCelestial gets its bytes from
 * fetchBody; that checks the address and accepts only a 200, and perform below it does the sending
 * and the retry. Failures travel up this chain unchanged. A stop request or the closing of the
 * client ends a call as a cancellation.
 */
#include "weather/model/WeatherServiceClient.h"

#include "core/CivilCalendar.h"
#include "core/ServiceSettings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <cstdlib>

namespace brisvane {

namespace {

// Milliseconds without progress before Qt ends the request; the total time is bounded by
// m_deadline.
constexpr int kRequestTimeoutMs = 60000;
constexpr std::chrono::milliseconds kRetryPause{1000};

// Rounds to four decimals, so 59.91273 is sent as "59.9127" and positions that round alike share
// one address.
QString coordinate(double degrees)
{
    // QString::asprintf ignores the locale: always a point, never grouping.
    return QString::asprintf("%.4f", degrees);
}

// Uses the offset in force at the given instant, so daylight saving time counts. The sign is split
// off first, because dividing a negative number would put a minus in both parts: -12600 seconds
// gives 3 hours and 1800 / 60 = 30 minutes, "-03:30". Zero gives "+00:00", and odd seconds are
// dropped.
QString offsetText(Instant on, const CivilCalendar &calendar)
{
    const int seconds = calendar.timeZone().offsetFromUtc(toDateTime(on));
    const int magnitude = std::abs(seconds);
    return QString::asprintf("%s%02d:%02d", seconds < 0 ? "-" : "+", magnitude / 3600, (magnitude % 3600) / 60);
}

} // namespace

// Without a session the client makes one as its own child; a session passed in keeps the owner it
// has.
WeatherServiceClient::WeatherServiceClient(QNetworkAccessManager *session, QObject *parent)
    : QObject(parent)
    , m_session(session ? session : new QNetworkAccessManager(this))
{
}

WeatherServiceClient::~WeatherServiceClient()
{
    // A request still on the wire holds suspended callers; a reply deleted with its session
    // would never resume them. Aborted here, they finish now, as cancelled, while this
    // client still exists.
    m_closing = true;
    // The closing flag must be set before these aborts: perform reads it after each exchange and
    // then returns a cancellation instead of starting its second try.
    if (m_session) {
        for (QNetworkReply *reply : m_session->findChildren<QNetworkReply *>())
            reply->abort();
    }
}

// None stands for an address that is not valid; fetchBody reports it as invalidURL.
std::optional<QUrl> WeatherServiceClient::forecastURL(double latitude, double longitude)
{
    QUrl url = serviceSettings::weatherServiceEndpoint();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lat"), coordinate(latitude));
    query.addQueryItem(QStringLiteral("lon"), coordinate(longitude));
    url.setQuery(query);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> WeatherServiceClient::celestialURL(const QString &kind, Instant on, double latitude, double longitude,
                                                       const CivilCalendar &calendar)
{
    // Any other product name gives none, so it fails in fetchBody without a request being sent.
    if (kind != QLatin1String("sun") && kind != QLatin1String("moon"))
        return std::nullopt;
    QUrl url = serviceSettings::weatherServiceEndpoint();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("product"), kind);
    query.addQueryItem(QStringLiteral("lat"), coordinate(latitude));
    query.addQueryItem(QStringLiteral("lon"), coordinate(longitude));
    // The day and the offset come from the same instant and calendar, so they describe the same
    // local date.
    query.addQueryItem(QStringLiteral("date"), dayKey(on, calendar));
    query.addQueryItem(QStringLiteral("offset"), offsetText(on, calendar));
    // A bare "+" in a query reads as a blank on the server's side.
    QString encoded = query.toString(QUrl::FullyEncoded);
    // QUrlQuery leaves a plus sign alone even when fully encoding, so an offset such as +02:00 has
    // to become %2B02:00 by hand.
    encoded.replace(QLatin1Char('+'), QLatin1String("%2B"));
    url.setQuery(encoded, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// Built on the first call and kept for the life of the process.
QByteArray WeatherServiceClient::userAgent()
{
    static const QByteArray agent = "Brisvane/1.0 " + serviceSettings::supportPage().toEncoded();
    return agent;
}

// Sends one GET and repeats it at most once. Missing statuses, oversized bodies and 5xx answers
// are worth the second try; a 429 ends the call at once, so a service asking for fewer requests
// does not get another. Other statuses are returned as an Answer for the caller to judge.
QCoro::Task<Result<WeatherServiceClient::Answer, WeatherServiceFailure>> WeatherServiceClient::perform(QUrl url,
                                                                                                       std::stop_token stop)
{
    using Out = Result<Answer, WeatherServiceFailure>;
    QNetworkRequest request = weatherRequest(url, kRequestTimeoutMs, false);
    request.setRawHeader("User-Agent", userAgent());
    request.setRawHeader("Accept", "application/json");

    // The starting value only fills the variable: both paths that continue the loop overwrite it.
    // After two failures the later one is reported, so a 503 followed by a lost connection comes
    // back as the transport failure.
    WeatherServiceFailure remembered = WeatherServiceFailure::of(AmbientWeatherError::badResponse());
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1) {
            const bool waited = co_await m_pause(kRetryPause, stop);
            if (!waited)
                co_return Out::failure(WeatherServiceFailure::cancellation());
        }
        // Tested on each try, since other code can run during the pause.
        if (!m_session)
            co_return Out::failure(WeatherServiceFailure::cancellation());
        const HttpAnswer answer = co_await exchange(*m_session, request, "GET", {}, stop, m_deadline, kWeatherBodyCap);
        // Comes before the retry rules, because an aborted request may also lack a status and
        // would otherwise count as a transport failure.
        if (answer.cancelled || m_closing)
            co_return Out::failure(WeatherServiceFailure::cancellation());
        if (answer.oversized || !answer.status) {
            remembered = answer.oversized ? WeatherServiceFailure::of(AmbientWeatherError::badResponse())
                                          : WeatherServiceFailure::transportFailure(answer.transportError);
            continue;
        }
        const int status = *answer.status;
        if (status == 429)
            co_return Out::failure(WeatherServiceFailure::of(AmbientWeatherError::httpStatus(429)));
        if (status >= 500 && status <= 599) {
            remembered = WeatherServiceFailure::of(AmbientWeatherError::httpStatus(status));
            continue;
        }
        // A 404, for example, gets here on the first try and is not repeated.
        co_return Answer{status, answer.body};
    }
    co_return Out::failure(remembered);
}

// The common gate for all requests: an address must exist and be on the allowed list before
// anything is sent. Here a status other than 200 becomes a failure, so callers receive only bodies
// meant for decoding.
QCoro::Task<Result<QByteArray, WeatherServiceFailure>> WeatherServiceClient::fetchBody(std::optional<QUrl> url,
                                                                                       std::stop_token stop)
{
    using Out = Result<QByteArray, WeatherServiceFailure>;
    if (!url || !serviceSettings::isAllowedServiceUrl(*url))
        co_return Out::failure(WeatherServiceFailure::of(AmbientWeatherError::invalidURL()));
    auto answer = co_await perform(*url, stop);
    if (!answer.ok())
        co_return Out::failure(answer.error());
    if (answer->status != 200)
        co_return Out::failure(WeatherServiceFailure::of(AmbientWeatherError::httpStatus(answer->status)));
    co_return std::move(answer).value().body;
}

QCoro::Task<Result<WeatherServiceClient::ForecastAnswer, WeatherServiceFailure>>
WeatherServiceClient::fetchForecast(double latitude, double longitude, std::stop_token stop)
{
    using Out = Result<ForecastAnswer, WeatherServiceFailure>;
    const auto body = co_await fetchBody(forecastURL(latitude, longitude), stop);
    if (!body.ok())
        co_return Out::failure(body.error());
    auto decoded = decodeMetForecastAnswer(*body);
    if (!decoded.ok())
        co_return Out::failure(WeatherServiceFailure::decodingFailure(decoded.error().message));
    auto &met = decoded.value().met;
    // The three times are optional in the decoded answer but plain values in ForecastAnswer. They
    // are checked together before being dereferenced below, and one missing time rejects the whole
    // answer.
    if (!met.fetchedAt || !met.expiresAt || !met.revalidateAfter)
        co_return Out::failure(WeatherServiceFailure::of(AmbientWeatherError::badResponse()));
    // The payload is moved out through a reference into decoded, which must stay alive until this
    // statement is done.
    co_return ForecastAnswer{.payload = std::move(met.raw),
                             .fetchedAt = *met.fetchedAt,
                             .expiresAt = *met.expiresAt,
                             .revalidateAfter = *met.revalidateAfter,
                             .stale = met.stale,
                             .notice = met.notice};
}

// Returns only the celestial payload; unlike fetchForecast it neither requires nor passes on the
// service's timing facts.
QCoro::Task<Result<MetCelestialResponse, WeatherServiceFailure>>
WeatherServiceClient::fetchCelestial(QString kind, Instant on, double latitude, double longitude, std::stop_token stop,
                                     CivilCalendar calendar)
{
    using Out = Result<MetCelestialResponse, WeatherServiceFailure>;
    const auto body = co_await fetchBody(celestialURL(kind, on, latitude, longitude, calendar), stop);
    if (!body.ok())
        co_return Out::failure(body.error());
    auto decoded = decodeMetCelestialAnswer(*body);
    if (!decoded.ok())
        co_return Out::failure(WeatherServiceFailure::decodingFailure(decoded.error().message));
    co_return std::move(decoded).value().met.raw;
}

// Combines the parsed hours with the timing facts of the service's copy. A stale copy is still a
// success, with its flag and notice passed on for the caller to act on.
QCoro::Task<Result<CalendarWeatherPrediction, WeatherServiceFailure>>
WeatherServiceClient::fetchPrediction(double latitude, double longitude, std::optional<BrisvaneDayCelestialContext> context,
                                      std::stop_token stop)
{
    using Out = Result<CalendarWeatherPrediction, WeatherServiceFailure>;
    auto forecast = co_await fetchForecast(latitude, longitude, stop);
    if (!forecast.ok())
        co_return Out::failure(forecast.error());
    // Refers into forecast, which stays in the coroutine's frame until the prediction has been
    // built.
    const ForecastAnswer &answer = *forecast;
    // The current time comes from m_clock rather than the system directly, so the parser's view of
    // now can be replaced.
    auto parsed = answer.payload.parsed(context, m_clock());
    if (!parsed.ok())
        co_return Out::failure(WeatherServiceFailure::of(parsed.error()));
    MetForecastResponse::Parsed hours = std::move(parsed).value();
    // The time of the service's copy, not of the forecast entry the parser chose.
    hours.snapshot.updatedAt = answer.fetchedAt;
    CalendarWeatherProvenance provenance;
    provenance.provider = QStringLiteral("Yr");
    // This is when the service fetched its copy, which may be well before this call.
    provenance.queriedAt = answer.fetchedAt;
    // No account takes part in this request, so the subject stays empty.
    co_return CalendarWeatherPrediction{.snapshot = hours.snapshot,
                                        .forecast = hours.forecast,
                                        .fetchedAt = answer.fetchedAt,
                                        .expiresAt = answer.expiresAt,
                                        .revalidateAfter = answer.revalidateAfter,
                                        .stale = answer.stale,
                                        .notice = answer.notice,
                                        .provenance = provenance,
                                        .credentialSubject = std::nullopt};
}

} // namespace brisvane
