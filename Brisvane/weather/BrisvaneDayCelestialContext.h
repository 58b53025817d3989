#pragma once

#include "core/Instant.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace brisvane {

// The sun and moon facts of one civil day; `dateKey` ("yyyy-MM-dd" in the user's calendar)
// is its identity.
struct BrisvaneDayCelestialContext
{
    QString dateKey;
    std::optional<Instant> sunrise;
    std::optional<Instant> sunset;
    std::optional<Instant> moonrise;
    std::optional<Instant> moonset;
    std::optional<bool> solarNoonVisible;
    std::optional<bool> solarMidnightVisible;
    std::optional<bool> highMoonVisible;
    std::optional<bool> lowMoonVisible;

    const QString &id() const { return dateKey; }

    // From sunrise up to, not including, sunset; without both times, day only when the sun
    // is seen at solar noon and at solar midnight (midnight sun).
    bool isDay(Instant at) const;
    // Between moonrise and moonset, across the day's ends when the moon sets before it
    // rises; without either time, up only when seen both high and low.
    bool isMoonAboveHorizon(Instant at) const;

    QJsonObject toJson() const;
    static std::optional<BrisvaneDayCelestialContext> fromJson(const QJsonObject &object);
    bool isJsonWritable() const;

    bool operator==(const BrisvaneDayCelestialContext &) const = default;
};

} // namespace brisvane
