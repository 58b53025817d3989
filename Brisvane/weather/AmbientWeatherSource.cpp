/*
 * Answers each weather question with nothing, so views can use the interface without a weather
 * model or null checks on the source itself.
 */
#include "weather/AmbientWeatherSource.h"

namespace brisvane {

AmbientWeatherSource::~AmbientWeatherSource() = default;

QList<BrisvaneWeatherForecastPoint> NoAmbientWeather::forecast() const { return {}; }

std::optional<BrisvaneWeatherForecastPoint> NoAmbientWeather::representativeWeather(Instant, const CivilCalendar &) const
{
    return std::nullopt;
}

std::optional<BrisvaneDayCelestialContext> NoAmbientWeather::celestialContext(Instant) const { return std::nullopt; }

void NoAmbientWeather::ensureCelestialContexts(const QList<Instant> &) {}

} // namespace brisvane
