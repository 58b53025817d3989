#pragma once

#include "core/Instant.h"
#include "weather/BrisvaneAmbientSnapshot.h"
#include "weather/BrisvaneWeatherForecastPoint.h"
#include "weather/CalendarWeatherProvenance.h"

#include <QList>
#include <QString>
#include <optional>

namespace brisvane {

// One forecast fetch as the weather model takes it: the current conditions, the hours and
// the service's timing facts about its copy.
struct CalendarWeatherPrediction
{
    BrisvaneAmbientSnapshot snapshot;
    QList<BrisvaneWeatherForecastPoint> forecast;
    Instant fetchedAt{};
    Instant expiresAt{};
    Instant revalidateAfter{};
    bool stale = false;
    std::optional<QString> notice;
    CalendarWeatherProvenance provenance;
    // The account the prediction belongs to; nothing here sets it.
    std::optional<QString> credentialSubject;

    bool operator==(const CalendarWeatherPrediction &) const = default;
};

} // namespace brisvane
