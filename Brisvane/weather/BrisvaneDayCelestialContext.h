#pragma once

#include "core/Instant.h"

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
    bool operator==(const BrisvaneDayCelestialContext &) const = default;
};

} // namespace brisvane
