#pragma once

#include "core/Instant.h"
#include "weather/BrisvaneAmbientSnapshot.h"
#include "weather/BrisvaneDayCelestialContext.h"
#include "weather/BrisvaneWeatherForecastPoint.h"
#include "weather/CalendarWeatherProvenance.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace brisvane {

// The weather model's last good weather, kept in the user's defaults across launches.
struct AmbientWeatherCache
{
    static constexpr int kVersion = 3;

    int version = kVersion;
    double latitude = 0; // rounded to four decimals
    double longitude = 0;
    BrisvaneAmbientSnapshot snapshot;
    QList<BrisvaneWeatherForecastPoint> forecast;
    QList<BrisvaneDayCelestialContext> celestialContexts;
    Instant fetchedAt{};
    Instant expiresAt{};
    std::optional<Instant> revalidateAfter;
    std::optional<bool> sourceStale;
    std::optional<CalendarWeatherProvenance> provenance;
    // The account the weather was fetched for; none when nobody was signed in.
    std::optional<QString> credentialSubject;

    // What the widget is told: no later than now when the service marked its copy stale.
    Instant widgetExpiry(Instant now = currentInstant()) const;
    // Until when the same position reuses this record rather than asking again.
    Instant reuseUntil() const { return revalidateAfter.value_or(expiresAt); }

    // Dates as seconds since 2001-01-01 UTC; optional keys only when present. None when a
    // value has no JSON form (NaN, infinity).
    std::optional<QByteArray> encoded() const;
    // None when a required key is missing, a value has the wrong kind, or the bytes are not
    // a JSON object. The version is read, not checked.
    static std::optional<AmbientWeatherCache> decoded(const QByteArray &bytes);

    bool operator==(const AmbientWeatherCache &) const = default;
};

} // namespace brisvane
