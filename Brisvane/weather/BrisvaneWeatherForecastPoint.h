#pragma once

#include "core/Instant.h"
#include "weather/BrisvaneAmbientSnapshot.h"

#include <QString>
#include <optional>

namespace brisvane {

// One forecast hour; `time` is where its period begins and also its identity.
struct BrisvaneWeatherForecastPoint
{
    Instant time{};
    BrisvaneAmbientSnapshot::Condition condition = BrisvaneAmbientSnapshot::Condition::clear;
    double temperature = 0; // °C
    double precipitation = 0; // mm in this hour
    double windSpeed = 0; // m/s
    double cloudCover = 0; // 0...1
    std::optional<QString> symbolCode;
    std::optional<double> thunderProbability; // per cent
    std::optional<Instant> precipitationStart;
    std::optional<Instant> precipitationEnd;
    std::optional<double> precipitationAmount; // mm over the window above

    Instant id() const { return time; }
    bool operator==(const BrisvaneWeatherForecastPoint &) const = default;
};

// "Clear", "Cloudy", "Fog", "Rain", "Snow" or "Thunder".
QString conditionTitle(BrisvaneAmbientSnapshot::Condition condition);

} // namespace brisvane
