#pragma once

#include "core/BrisvaneProjection.h"
#include "core/CivilCalendar.h"
#include "weather/BrisvaneDayCelestialContext.h"
#include "weather/BrisvaneWeatherForecastPoint.h"
#include "weather/HourlyWeatherArt.h"

#include <QString>
#include <optional>

namespace brisvane {

// The compact weather mark of one forecast hour: the rounded temperature above the hourly
// sky icon. It is passive; pointer events pass through it.
struct WeatherStampValues
{
    static constexpr double width = 40;
    static constexpr double height = 54;
    static constexpr double iconSize = 40;
    static constexpr double temperatureFontSize = 9;
    // What the stamp asks of its sky icon besides its own inputs: no fixed sun event, and
    // sunrise and sunset marked by the icon itself.
    static constexpr bool iconMarksSunEventsAutomatically = true;

    BrisvaneWeatherForecastPoint hour;
    std::optional<BrisvaneDayCelestialContext> celestialContext;
    std::optional<BrisvaneMoonDay> moon;
    std::optional<BrisvaneEvent> milestone;
    CivilCalendar calendar = CivilCalendar::utc();
    bool observesScrollVisibility = true;

    // The temperature to the nearest degree, halves away from zero; none when it cannot be
    // written as a whole number.
    std::optional<qint64> roundedTemperature() const;
    // "12°", or "--°" without a whole number.
    QString temperatureText() const;
    // "Night, Clear, 12 degrees" or "Rain, 0 degrees"; `night` is the sky icon's reading of
    // the hour.
    QString accessibilityLabel(bool night) const;
    // The label with the sky icon's own reading of night.
    QString accessibilityLabel() const;
    // What the stamp's sky icon draws.
    HourlyWeatherArt art() const;

    bool operator==(const WeatherStampValues &) const = default;
};

} // namespace brisvane
