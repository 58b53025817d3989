#pragma once

#include "core/Instant.h"
#include "core/Result.h"
#include "weather/BrisvaneAmbientSnapshot.h"
#include "weather/BrisvaneDayCelestialContext.h"
#include "weather/BrisvaneWeatherForecastPoint.h"
#include "weather/CalendarWeatherProvenance.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace brisvane {

// One forecast as the weather model takes it.
struct AmbientWeatherPrediction
{
    BrisvaneAmbientSnapshot snapshot;
    QList<BrisvaneWeatherForecastPoint> forecast;
    Instant fetchedAt{};
    Instant expiresAt{};
    std::optional<Instant> revalidateAfter;
    bool stale = false;
    std::optional<QString> notice;
    std::optional<CalendarWeatherProvenance> provenance;
};

// The weather model's requests to the weather service. A failure is its fixed message.
class AmbientWeatherFetches
{
public:
    virtual ~AmbientWeatherFetches();

    // The current conditions and hours at a rounded position; `today` lends the forecast
    // its sun times.
    virtual QCoro::Task<Result<AmbientWeatherPrediction, QString>>
    fetchPrediction(double latitude, double longitude, std::optional<BrisvaneDayCelestialContext> today) = 0;
    // One half of a day's sun and moon facts: "sun" fills the sun members, "moon" the moon
    // members, each with the day's key; none when the request failed.
    virtual QCoro::Task<std::optional<BrisvaneDayCelestialContext>> fetchCelestial(QString kind, Instant day, double latitude,
                                                                                   double longitude) = 0;
};

} // namespace brisvane
