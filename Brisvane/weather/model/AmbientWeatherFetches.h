#pragma once

#include "core/Instant.h"
#include "core/Result.h"
#include "weather/BrisvaneDayCelestialContext.h"
#include "weather/MetDocuments.h"
#include "weather/model/CalendarWeatherPrediction.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <stop_token>

namespace brisvane {

// The weather model's requests to the weather service. A failure is its message as shown;
// a stopped request ends soon, with whatever result.
class AmbientWeatherFetches
{
public:
    virtual ~AmbientWeatherFetches();

    // The current conditions and hours at a rounded position; `today` lends the forecast
    // its sun times.
    virtual QCoro::Task<Result<CalendarWeatherPrediction, QString>>
    fetchPrediction(double latitude, double longitude, std::optional<BrisvaneDayCelestialContext> today,
                    std::stop_token stop) = 0;
    // One day's "sun" or "moon" answer; none when the request failed.
    virtual QCoro::Task<std::optional<MetCelestialResponse>> fetchCelestial(QString kind, Instant day, double latitude,
                                                                            double longitude, std::stop_token stop) = 0;
};

} // namespace brisvane
