#pragma once

#include "weather/CivilDay.h"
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
    Result<AmbientWeatherPrediction, QString> prediction = sample();
    bool holdPredictions = false;
    bool holdCelestial = false;
    QSet<QString> failingDays; // both halves of these days fail
    QList<std::pair<double, double>> predictionRequests;
    QStringList celestialRequests; // "sun 2026-03-05"

    static AmbientWeatherPrediction sample(Instant fetchedAt = currentInstant())
    {
        AmbientWeatherPrediction p;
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

    QCoro::Task<Result<AmbientWeatherPrediction, QString>> fetchPrediction(double latitude, double longitude,
                                                                           std::optional<BrisvaneDayCelestialContext>) override
    {
        predictionRequests << std::pair(latitude, longitude);
        if (holdPredictions)
            co_await qCoro(this, &FakeAmbientFetches::released);
        co_return prediction;
    }

    QCoro::Task<std::optional<BrisvaneDayCelestialContext>> fetchCelestial(QString kind, Instant day, double, double) override
    {
        const QString key = civilDayString(day);
        celestialRequests << kind + QLatin1Char(' ') + key;
        if (holdCelestial)
            co_await qCoro(this, &FakeAmbientFetches::released);
        if (failingDays.contains(key))
            co_return std::nullopt;
        BrisvaneDayCelestialContext half;
        half.dateKey = key;
        if (kind == QStringLiteral("sun")) {
            half.sunrise = day + Seconds(6 * 3600.0);
            half.sunset = day + Seconds(18 * 3600.0);
            half.solarNoonVisible = true;
        } else {
            half.moonrise = day + Seconds(20 * 3600.0);
            half.highMoonVisible = true;
        }
        co_return half;
    }

    int celestialDayCount() const { return celestialRequests.filter(QStringLiteral("sun ")).size(); }

    void release() { emit released(); }

signals:
    void released();
};

} // namespace brisvane::testing
