#pragma once

#include "core/Instant.h"

#include <QString>
#include <optional>

namespace brisvane {

// The current local conditions.
struct BrisvaneAmbientSnapshot
{
    enum class Condition { clear, cloudy, fog, rain, snow, thunder };

    Condition condition = Condition::clear;
    double temperature = 0;
    double cloudCover = 0;
    double shortwaveRadiation = 0; // W/m²
    double directRadiation = 0;    // W/m²
    double windSpeed = 0;
    double precipitation = 0;
    double rain = 0;
    double snowfall = 0;
    bool isDay = true;
    std::optional<Instant> sunrise;
    std::optional<Instant> sunset;
    Instant updatedAt{};

    // 0...1: the stronger of direct and (discounted) shortwave radiation.
    double sunlightStrength() const;
    // 0...1: a sine arc between sunrise and sunset with 90-minute twilight ramps.
    double daylightStrength(Instant at = currentInstant()) const;

    bool operator==(const BrisvaneAmbientSnapshot &) const = default;
};

QString conditionToString(BrisvaneAmbientSnapshot::Condition condition);
std::optional<BrisvaneAmbientSnapshot::Condition> conditionFromString(const QString &raw);

} // namespace brisvane
