/*
 * Works out what the sky of one forecast hour should show: night or day, fog, a sunrise or sunset,
 * and the moon. sky gathers the answers into a SkyState, asking isNight first because the moon
 * depends on it. The celestial context is the preferred source. Without it, night is judged from
 * the symbol code or the clock, and no moon appears.
 */
#include "weather/HourlyWeatherArt.h"

#include "core/DayKeys.h"

#include <cmath>

namespace brisvane {

namespace {

constexpr double kSunEventWindow = 1800; // seconds either side of sunrise or sunset

bool near(const std::optional<Instant> &event, Instant at)
{
    // The bound is exclusive, so among hours 3600 seconds apart one event marks at most one. A
    // sunrise at 06:20 is 1200 seconds from 06:00 and marks it, but is 2400 from 07:00.
    return event && std::abs(referenceSeconds(*event) - referenceSeconds(at)) < kSunEventWindow;
}

std::optional<QString> eventOf(const HourlyWeatherArt &art)
{
    // An event set by the caller wins, even when automatic marking is off.
    if (art.sunEvent)
        return toString(*art.sunEvent);
    if (!art.automaticallyMarksSunEvents || !art.celestialContext)
        return std::nullopt;
    if (near(art.celestialContext->sunrise, art.hour.time))
        return toString(HourlyWeatherArt::SunEvent::sunrise);
    if (near(art.celestialContext->sunset, art.hour.time))
        return toString(HourlyWeatherArt::SunEvent::sunset);
    return std::nullopt;
}

} // namespace

QString toString(HourlyWeatherArt::SunEvent event)
{
    return event == HourlyWeatherArt::SunEvent::sunrise ? QStringLiteral("sunrise") : QStringLiteral("sunset");
}

std::optional<HourlyWeatherArt::SunEvent> sunEventFromString(const QString &raw)
{
    if (raw == u"sunrise")
        return HourlyWeatherArt::SunEvent::sunrise;
    if (raw == u"sunset")
        return HourlyWeatherArt::SunEvent::sunset;
    return std::nullopt;
}

namespace hourlyWeatherArt {

// Follows the same rule as BrisvaneDayCelestialContext::isDay, so a change to one must be made in
// the other to keep them agreeing.
bool sunIsUp(const BrisvaneDayCelestialContext &context, Instant at)
{
    if (context.sunrise && context.sunset)
        return *context.sunrise <= at && at < *context.sunset;
    return context.solarNoonVisible.value_or(false) && context.solarMidnightVisible.value_or(false);
}

// The counterpart of BrisvaneDayCelestialContext::isMoonAboveHorizon, with the same order of
// cases; the two must change together.
bool moonIsUp(const BrisvaneDayCelestialContext &context, Instant at)
{
    const auto &rise = context.moonrise;
    const auto &set = context.moonset;
    if (rise && set)
        return *rise <= *set ? (*rise <= at && at < *set) : (at >= *rise || at < *set);
    if (rise)
        return at >= *rise;
    if (set)
        return at < *set;
    return context.highMoonVisible.value_or(false) && context.lowMoonVisible.value_or(false);
}

bool isNight(const BrisvaneWeatherForecastPoint &hour, const std::optional<BrisvaneDayCelestialContext> &context,
             const CivilCalendar &calendar)
{
    // A context settles the matter, even against the symbol code's suffix.
    if (context)
        return !sunIsUp(*context, hour.time);
    if (hour.symbolCode && hour.symbolCode->endsWith(u"_night"))
        return true;
    if (hour.symbolCode && hour.symbolCode->endsWith(u"_day"))
        return false;
    const int h = calendar.toLocal(hour.time).time().hour();
    // Last resort, by whole local hours: 06:00 to 18:59 is day, so 05:59 and 19:00 are night.
    return h < 6 || h > 18;
}

} // namespace hourlyWeatherArt

HourlyWeatherArt::SkyState HourlyWeatherArt::sky() const
{
    SkyState state;
    state.key = dayString(hour.time);
    state.night = hourlyWeatherArt::isNight(hour, celestialContext, calendar);
    state.fog = hour.condition == BrisvaneAmbientSnapshot::Condition::fog;
    state.event = eventOf(*this);
    // False without a context, which also keeps the moon out of the test below.
    state.aboveHorizon = celestialContext && hourlyWeatherArt::moonIsUp(*celestialContext, hour.time);
    state.milestone = milestone;
    const bool newMoon = milestone && milestone->isNewMoon();
    // The moon is handed over only on a night without fog or a new moon milestone, at up to 0.85
    // cloud cover and above the horizon. Otherwise moonAppearance stays as SkyState sets it.
    if (!state.fog && !newMoon && state.night && hour.cloudCover <= 0.85 && state.aboveHorizon)
        state.moonAppearance = moon;
    return state;
}

} // namespace brisvane
