/*
 * Derives what the stamp shows and says from one forecast hour. The visible text and the spoken
 * label share one rounding, so they cannot disagree on the number, and the label takes night from
 * the same art the icon draws.
 */
#include "weather/WeatherStampValues.h"

#include <cmath>

namespace brisvane {

std::optional<qint64> WeatherStampValues::roundedTemperature() const
{
    const double rounded = std::round(hour.temperature); // halves away from zero
    constexpr double limit = 9.0e18; // well inside a 64-bit integer
    // NaN, infinity and huge values must be caught before the cast, since converting a double
    // outside the integer's range is undefined behaviour.
    if (!std::isfinite(rounded) || std::abs(rounded) > limit)
        return std::nullopt;
    // An integer has no negative zero, so -0.4 rounds to -0.0 and is written as "0", not "-0".
    return static_cast<qint64>(rounded);
}

QString WeatherStampValues::temperatureText() const
{
    const auto t = roundedTemperature();
    return QStringLiteral("%1°").arg(t ? QString::number(*t) : QStringLiteral("--"));
}

QString WeatherStampValues::accessibilityLabel(bool night) const
{
    const auto t = roundedTemperature();
    QString label = night ? QStringLiteral("Night, ") : QString();
    label += conditionTitle(hour.condition);
    label += QStringLiteral(", ");
    label += t ? QString::number(*t) : QStringLiteral("--");
    label += QStringLiteral(" degrees");
    return label;
}

QString WeatherStampValues::accessibilityLabel() const { return accessibilityLabel(art().sky().night); }

HourlyWeatherArt WeatherStampValues::art() const
{
    HourlyWeatherArt a;
    a.hour = hour;
    a.celestialContext = celestialContext;
    a.moon = moon;
    a.milestone = milestone;
    a.calendar = calendar;
    a.automaticallyMarksSunEvents = iconMarksSunEventsAutomatically;
    a.observesScrollVisibility = observesScrollVisibility;
    return a;
}

} // namespace brisvane
