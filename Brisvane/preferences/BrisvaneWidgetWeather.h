#pragma once

#include "core/Instant.h"
#include "core/Result.h"
#include "core/StrictJson.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace brisvane {

// The short weather summary the widget program reads.
struct BrisvaneWidgetWeather
{
    QString emoji;
    double temperature = 0;
    Instant updatedAt{};
    Instant expiresAt{};

    // Stale from `expiresAt` on.
    bool isStale(Instant at) const { return expiresAt <= at; }

    bool operator==(const BrisvaneWidgetWeather &) const = default;
};

// Dates are seconds since 2001-01-01 UTC. Reading needs all four keys with their types.
Result<BrisvaneWidgetWeather, json::JsonError> readWidgetWeather(const QByteArray &bytes);
// None when a number cannot be written as JSON (NaN, infinity).
std::optional<QByteArray> encodeWidgetWeather(const BrisvaneWidgetWeather &weather);

} // namespace brisvane
