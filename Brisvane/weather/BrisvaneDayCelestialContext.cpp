/*
 * Tells whether the sun or moon is up at an instant from one day's rise and set times, and carries
 * those facts to and from JSON. The times decide where they can, and the visibility flags only
 * stand in for them. toJson and fromJson share their keys, so a new field must be added to both,
 * and to isJsonWritable if it is an instant.
 */
#include "weather/BrisvaneDayCelestialContext.h"

#include "weather/WeatherJson.h"

namespace brisvane {

using namespace Qt::StringLiterals;

bool BrisvaneDayCelestialContext::isDay(Instant at) const
{
    if (sunrise && sunset)
        return *sunrise <= at && at < *sunset;
    // Reached when either time is missing. An unset flag counts as not visible, so a day with no
    // facts at all is night.
    return solarNoonVisible.value_or(false) && solarMidnightVisible.value_or(false);
}

bool BrisvaneDayCelestialContext::isMoonAboveHorizon(Instant at) const
{
    if (moonrise && moonset) {
        if (*moonrise <= *moonset)
            return *moonrise <= at && at < *moonset;
        // The moon is up at both ends of the day: with a set at 06:00 and a rise at 20:00, 03:00
        // and 23:00 pass and 12:00 does not.
        return at >= *moonrise || at < *moonset;
    }
    if (moonrise)
        return at >= *moonrise;
    if (moonset)
        return at < *moonset;
    return highMoonVisible.value_or(false) && lowMoonVisible.value_or(false);
}

QJsonObject BrisvaneDayCelestialContext::toJson() const
{
    QJsonObject out{{"dateKey"_L1, dateKey}};
    weatherjson::putOptional(out, "sunrise"_L1, sunrise);
    weatherjson::putOptional(out, "sunset"_L1, sunset);
    weatherjson::putOptional(out, "moonrise"_L1, moonrise);
    weatherjson::putOptional(out, "moonset"_L1, moonset);
    weatherjson::putOptional(out, "solarNoonVisible"_L1, solarNoonVisible);
    weatherjson::putOptional(out, "solarMidnightVisible"_L1, solarMidnightVisible);
    weatherjson::putOptional(out, "highMoonVisible"_L1, highMoonVisible);
    weatherjson::putOptional(out, "lowMoonVisible"_L1, lowMoonVisible);
    return out;
}

std::optional<BrisvaneDayCelestialContext> BrisvaneDayCelestialContext::fromJson(const QJsonObject &object)
{
    json::ObjectReader reader{QJsonValue(object)};
    BrisvaneDayCelestialContext c;
    c.dateKey = reader.string("dateKey"_L1);
    c.sunrise = weatherjson::optionalDate(reader, "sunrise"_L1);
    c.sunset = weatherjson::optionalDate(reader, "sunset"_L1);
    c.moonrise = weatherjson::optionalDate(reader, "moonrise"_L1);
    c.moonset = weatherjson::optionalDate(reader, "moonset"_L1);
    c.solarNoonVisible = reader.optionalBoolean("solarNoonVisible"_L1);
    c.solarMidnightVisible = reader.optionalBoolean("solarMidnightVisible"_L1);
    c.highMoonVisible = reader.optionalBoolean("highMoonVisible"_L1);
    c.lowMoonVisible = reader.optionalBoolean("lowMoonVisible"_L1);
    // Asked once after all the reads, so one bad field discards the whole record instead of
    // leaving it half filled.
    if (!reader.ok())
        return std::nullopt;
    return c;
}

bool BrisvaneDayCelestialContext::isJsonWritable() const
{
    return weatherjson::finite(sunrise) && weatherjson::finite(sunset) && weatherjson::finite(moonrise) &&
        weatherjson::finite(moonset);
}

} // namespace brisvane
