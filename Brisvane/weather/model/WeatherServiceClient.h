#pragma once

#include "core/CivilCalendar.h"
#include "core/Instant.h"
#include "core/Result.h"
#include "weather/BrisvaneDayCelestialContext.h"
#include "weather/MetDocuments.h"
#include "weather/model/CalendarWeatherPrediction.h"
#include "weather/model/WeatherHttpExchange.h"
#include "weather/model/WeatherPause.h"
#include "weather/model/WeatherServiceFailure.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <optional>
#include <stop_token>

class QNetworkAccessManager;

namespace brisvane {

// The client of the maker's shared weather cache ("/api/weather/"), which relays MET
// Norway's forecast and sunrise documents. Every request makes at most two tries with one
// pause between them: 429 ends at once, 5xx and transport failures are tried again, any
// other answer is judged by the caller, who accepts only 200.
class WeatherServiceClient : public QObject
{
    Q_OBJECT

public:
    // The forecast's answer after unwrapping: MET's document and the service's facts.
    struct ForecastAnswer
    {
        MetForecastResponse payload;
        Instant fetchedAt{};
        Instant expiresAt{};
        Instant revalidateAfter{};
        bool stale = false;
        std::optional<QString> notice;
    };
    using BodyResult = Result<QByteArray, WeatherServiceFailure>;

    // Without a session the client makes its own.
    explicit WeatherServiceClient(QNetworkAccessManager *session = nullptr, QObject *parent = nullptr);
    ~WeatherServiceClient() override;

    // Tests replace the 1-second pause between the two tries.
    void setPause(WeatherPause pause) { m_pause = std::move(pause); }
    // The clock that decides which forecast hours are still to come; the model's own.
    void setClock(std::function<Instant()> clock) { m_clock = std::move(clock); }
    // Bounds each request from start to last byte; kWeatherDownloadDeadline unless a test
    // needs a quicker give-up.
    void setDeadline(std::chrono::milliseconds deadline) { m_deadline = deadline; }

    // lat=59.9139&lon=10.7522, four decimals with a point in any locale.
    static std::optional<QUrl> forecastURL(double latitude, double longitude);
    // product, lat, lon, the civil day and the zone's offset that day ("%2B02:00", "-03:30");
    // none unless `kind` is exactly "sun" or "moon".
    static std::optional<QUrl> celestialURL(const QString &kind, Instant on, double latitude, double longitude,
                                            const CivilCalendar &calendar = CivilCalendar::current());
    // "Brisvane/1.0 " and the product's support page.
    static QByteArray userAgent();

    QCoro::Task<Result<CalendarWeatherPrediction, WeatherServiceFailure>>
    fetchPrediction(double latitude, double longitude, std::optional<BrisvaneDayCelestialContext> context,
                    std::stop_token stop = {});
    QCoro::Task<Result<MetCelestialResponse, WeatherServiceFailure>>
    fetchCelestial(QString kind, Instant on, double latitude, double longitude, std::stop_token stop = {},
                   CivilCalendar calendar = CivilCalendar::current());
    QCoro::Task<Result<ForecastAnswer, WeatherServiceFailure>> fetchForecast(double latitude, double longitude,
                                                                             std::stop_token stop = {});

private:
    // The two tries; gives the body of any answer that is not retried, with its status.
    struct Answer
    {
        int status = 0;
        QByteArray body;
    };
    QCoro::Task<Result<Answer, WeatherServiceFailure>> perform(QUrl url, std::stop_token stop);
    QCoro::Task<Result<QByteArray, WeatherServiceFailure>> fetchBody(std::optional<QUrl> url, std::stop_token stop);

    QPointer<QNetworkAccessManager> m_session;
    WeatherPause m_pause = cancellablePause;
    std::function<Instant()> m_clock = [] { return currentInstant(); };
    std::chrono::milliseconds m_deadline = kWeatherDownloadDeadline;
    bool m_closing = false;
};

} // namespace brisvane
