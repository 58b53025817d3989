#pragma once

#include "core/BrisvaneProjection.h"
#include "core/CivilCalendar.h"
#include "weather/BrisvaneDayCelestialContext.h"
#include "weather/BrisvaneWeatherForecastPoint.h"

#include <QMetaType>
#include <QString>
#include <optional>

namespace brisvane {

// What the hourly sky icon draws for one forecast hour: the hour with its day's sun and moon
// times, the day's moon and a new- or full-moon event attached to the hour.
struct HourlyWeatherArt
{
    enum class SunEvent { sunrise, sunset };

    // What the sky shows for the hour, derived once from the art's inputs.
    struct SkyState
    {
        QString key; // the hour's UTC day key
        bool night = false;
        bool fog = false;
        std::optional<QString> event; // "sunrise" or "sunset"
        bool aboveHorizon = false;
        std::optional<BrisvaneEvent> milestone;
        // The moon to draw as a disc: up, not new, in a clear enough night sky.
        std::optional<BrisvaneMoonDay> moonAppearance;

        bool operator==(const SkyState &) const = default;
    };

    BrisvaneWeatherForecastPoint hour;
    std::optional<BrisvaneDayCelestialContext> celestialContext;
    std::optional<BrisvaneMoonDay> moon;
    std::optional<BrisvaneEvent> milestone;
    CivilCalendar calendar = CivilCalendar::utc(); // reads only the hour of the day
    std::optional<SunEvent> sunEvent;
    bool automaticallyMarksSunEvents = true;
    // Visible when scrolled into view (true), or whenever on screen (false).
    bool observesScrollVisibility = true;

    SkyState sky() const;

    bool operator==(const HourlyWeatherArt &) const = default;
};

QString toString(HourlyWeatherArt::SunEvent event);
std::optional<HourlyWeatherArt::SunEvent> sunEventFromString(const QString &raw);

namespace hourlyWeatherArt {

// Whether the sun is up at `at` by the day's times, or, without them, by both of its
// visibility flags (the sun never sets).
bool sunIsUp(const BrisvaneDayCelestialContext &context, Instant at);
// Whether the moon is up at `at`; a moon that sets before it rises is up around midnight.
bool moonIsUp(const BrisvaneDayCelestialContext &context, Instant at);

// Night by the day's sun times when known, else by the symbol's "_night"/"_day" ending,
// else by the clock: day from 06:00 to 18:59 in `calendar`.
bool isNight(const BrisvaneWeatherForecastPoint &hour, const std::optional<BrisvaneDayCelestialContext> &context,
             const CivilCalendar &calendar);

} // namespace hourlyWeatherArt

} // namespace brisvane

Q_DECLARE_METATYPE(brisvane::HourlyWeatherArt)
