/*
 * Builds the text for each kind of weather failure; only httpStatus adds its number, so 503 gives
 * "Weather request failed (503)."
 */
#include "weather/AmbientWeatherError.h"

namespace brisvane {

QString AmbientWeatherError::message() const
{
    switch (kind) {
    case Kind::httpStatus: return QStringLiteral("Weather request failed (%1).").arg(statusCode);
    case Kind::invalidURL: return QStringLiteral("Could not build weather request.");
    case Kind::badResponse: return QStringLiteral("The weather service returned an invalid response.");
    case Kind::missingForecast: return QStringLiteral("MET Norway returned no usable forecast.");
    }
    // Reached only if kind holds a value outside the enum.
    return {};
}

} // namespace brisvane
