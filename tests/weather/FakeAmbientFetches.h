/*
 * Answers weather requests from public fields instead of the network. A request is recorded first,
 * then waits if its hold flag is set, and reads its scripted answer last, so a test can change the
 * answer while the request is held. One signal wakes held requests of both kinds.
 */
#pragma once

#include "core/CivilCalendar.h"
#include "weather/model/AmbientWeatherFetches.h"

#include <QCoro/QCoroSignal>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace brisvane::testing {

// Weather answers the test scripts: a forecast (or its failure) for every position and
// full sun and moon halves for every day, each request recorded. Held answers wait until
// the test releases them.
class FakeAmbientFetches final : public QObject, public AmbientWeatherFetches
{
    Q_OBJECT

public:
    // Good by default; assign a result with a QString error to script a failure.
    Result<CalendarWeatherPrediction, QString> prediction = sample();
    // Read when a request arrives: clearing it later does not wake one already waiting, which
    // takes release().
    bool holdPredictions = false;
    bool holdCelestial = false;
    // Holds dayKey() text such as 2026-03-05.
    QSet<QString> failingDays; // both halves of these days fail
    QList<std::pair<double, double>> predictionRequests;
    QStringList celestialRequests; // "sun 2026-03-05"

    // Three hourly points of 12, 13 and 14 degrees, the first at fetchedAt. Revalidation is due
    // after 30 minutes and expiry comes after 60, which leaves half an hour in which the forecast
    // is due but not expired.
    static CalendarWeatherPrediction sample(Instant fetchedAt = currentInstant())
    {
        CalendarWeatherPrediction p;
        p.snapshot.condition = BrisvaneAmbientSnapshot::Condition::rain;
        p.snapshot.temperature = 12.5;
        p.snapshot.windSpeed = 3.4;
        p.snapshot.updatedAt = fetchedAt;
        for (int h = 0; h < 3; ++h) {
            BrisvaneWeatherForecastPoint point;
            point.time = fetchedAt + Seconds(3600.0 * h);
            point.temperature = 12 + h;
            p.forecast << point;
        }
        p.fetchedAt = fetchedAt;
        p.expiresAt = fetchedAt + Seconds(3600);
        p.revalidateAfter = fetchedAt + Seconds(1800);
        p.provenance = CalendarWeatherProvenance{.provider = QStringLiteral("Yr"),
                                                 .queriedAt = fetchedAt,
                                                 .attemptedAt = {},
                                                 .reused = {},
                                                 .initializedAt = {},
                                                 .hourlyInitializedAt = {}};
        return p;
    }

    // The celestial context and stop token are ignored, so a stop request does not end the wait.
    QCoro::Task<Result<CalendarWeatherPrediction, QString>>
    fetchPrediction(double latitude, double longitude, std::optional<BrisvaneDayCelestialContext>, std::stop_token) override
    {
        predictionRequests << std::pair(latitude, longitude);
        if (holdPredictions)
            co_await qCoro(this, &FakeAmbientFetches::released);
        co_return prediction;
    }

    QCoro::Task<std::optional<MetCelestialResponse>> fetchCelestial(QString kind, Instant day, double, double,
                                                                    std::stop_token) override
    {
        const QString key = dayKey(day);
        // Repeated requests are kept, in the order they came.
        celestialRequests << kind + QLatin1Char(' ') + key;
        if (holdCelestial)
            co_await qCoro(this, &FakeAmbientFetches::released);
        // Looked up after the wait, so a day can still be made to fail while its request is held.
        if (failingDays.contains(key))
            co_return std::nullopt;
        using Properties = MetCelestialResponse::Properties;
        MetCelestialResponse answer;
        if (kind == QStringLiteral("sun")) {
            // Offsets count from the instant passed in: if that is midnight, sunrise is 06:00,
            // noon 12:00 and sunset 18:00.
            answer.properties.sunrise = Properties::HorizonEvent{day + Seconds(6 * 3600.0)};
            answer.properties.sunset = Properties::HorizonEvent{day + Seconds(18 * 3600.0)};
            answer.properties.solarNoon = Properties::MeridianEvent{day + Seconds(12 * 3600.0), true};
        } else {
            // Any kind other than "sun" gets the moon half.
            answer.properties.moonrise = Properties::HorizonEvent{day + Seconds(20 * 3600.0)};
            answer.properties.highMoon = Properties::MeridianEvent{day + Seconds(23 * 3600.0), true};
        }
        co_return answer;
    }

    // Counts the sun requests, so a day's two halves count once but a day asked for again counts
    // again.
    int celestialDayCount() const { return celestialRequests.filter(QStringLiteral("sun ")).size(); }

    // Wakes the requests waiting now; later ones wait for another release() while their flag stays
    // set.
    void release() { emit released(); }

signals:
    void released();
};

} // namespace brisvane::testing
