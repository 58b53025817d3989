#pragma once

#include "core/Instant.h"
#include "weather/BrisvaneAmbientSnapshot.h"

#include <QJsonObject>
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
    // Clear or cloudy with at most 0.68 cloud cover.
    bool isClearEnoughForMoon() const;

    // Dates as seconds since 2001-01-01 UTC; optional keys only when they hold a value.
    QJsonObject toJson() const;
    static std::optional<BrisvaneWeatherForecastPoint> fromJson(const QJsonObject &object);
    bool isJsonWritable() const;

    bool operator==(const BrisvaneWeatherForecastPoint &) const = default;
};

} // namespace brisvane
