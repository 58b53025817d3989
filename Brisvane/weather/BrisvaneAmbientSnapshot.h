#pragma once

#include "core/Instant.h"

#include <QJsonObject>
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
    double directRadiation = 0; // W/m²
    double windSpeed = 0;
    double windDirection = 0; // degrees the wind comes from
    double precipitation = 0;
    double rain = 0;
    double snowfall = 0;
    bool isDay = true;
    std::optional<Instant> sunrise;
    std::optional<Instant> sunset;
    Instant updatedAt{};

    // "Clear · 13° · 3.4 m/s".
    QString summary() const;
    // 0...1: the stronger of direct and (discounted) shortwave radiation.
    double sunlightStrength() const;
    // 0...1: a sine arc between sunrise and sunset with 90-minute twilight ramps.
    double daylightStrength(Instant at = currentInstant()) const;

    // Dates as seconds since 2001-01-01 UTC; optional keys only when they hold a value.
    QJsonObject toJson() const;
    // None when a required key is missing, null or of the wrong kind, an optional key holds
    // the wrong kind, or the condition is unknown.
    static std::optional<BrisvaneAmbientSnapshot> fromJson(const QJsonObject &object);
    // JSON has no form for NaN or infinity: a record holding one must not be written.
    bool isJsonWritable() const;

    bool operator==(const BrisvaneAmbientSnapshot &) const = default;
};

QString conditionToString(BrisvaneAmbientSnapshot::Condition condition);
std::optional<BrisvaneAmbientSnapshot::Condition> conditionFromString(const QString &raw);
// "Clear", "Cloudy", "Fog", "Rain", "Snow" or "Thunder".
QString conditionTitle(BrisvaneAmbientSnapshot::Condition condition);
// The base character followed by U+FE0F, as the widget record shows it.
QString conditionEmoji(BrisvaneAmbientSnapshot::Condition condition);
// A symbol name such as "cloud.rain.fill"; kept with the others, shown nowhere yet.
QString conditionSystemImage(BrisvaneAmbientSnapshot::Condition condition);

} // namespace brisvane
