/*
 * Judges whether one forecast hour is clear enough for the moon, and carries the hour to and from
 * JSON. The condition travels as a word, instants as seconds, and unset optional fields are left
 * out. fromJson gives a whole point or none, and isJsonWritable is the check to make before
 * toJson's result is written.
 */
#include "weather/BrisvaneWeatherForecastPoint.h"

#include "weather/WeatherJson.h"

#include <algorithm>
#include <array>

namespace brisvane {

using namespace Qt::StringLiterals;

bool BrisvaneWeatherForecastPoint::isClearEnoughForMoon() const
{
    using Condition = BrisvaneAmbientSnapshot::Condition;
    // The condition and the cover must both agree: cloudy at 0.68 passes, cloudy at 0.69 fails,
    // and rain fails even at 0 cover.
    return (condition == Condition::clear || condition == Condition::cloudy) && cloudCover <= 0.68;
}

QJsonObject BrisvaneWeatherForecastPoint::toJson() const
{
    QJsonObject out{
        {"condition"_L1, conditionToString(condition)},
        {"temperature"_L1, temperature},
        {"precipitation"_L1, precipitation},
        {"windSpeed"_L1, windSpeed},
        {"cloudCover"_L1, cloudCover},
    };
    weatherjson::put(out, "time"_L1, time);
    weatherjson::putOptional(out, "symbolCode"_L1, symbolCode);
    weatherjson::putOptional(out, "thunderProbability"_L1, thunderProbability);
    weatherjson::putOptional(out, "precipitationStart"_L1, precipitationStart);
    weatherjson::putOptional(out, "precipitationEnd"_L1, precipitationEnd);
    weatherjson::putOptional(out, "precipitationAmount"_L1, precipitationAmount);
    return out;
}

std::optional<BrisvaneWeatherForecastPoint> BrisvaneWeatherForecastPoint::fromJson(const QJsonObject &object)
{
    json::ObjectReader reader{QJsonValue(object)};
    BrisvaneWeatherForecastPoint p;
    p.time = weatherjson::date(reader, "time"_L1);
    // Kept apart from the point until the end, because an unknown word is a failure of this
    // conversion, not of the reader, and needs its own test below.
    const auto parsedCondition = conditionFromString(reader.string("condition"_L1));
    p.temperature = reader.number("temperature"_L1);
    p.precipitation = reader.number("precipitation"_L1);
    p.windSpeed = reader.number("windSpeed"_L1);
    p.cloudCover = reader.number("cloudCover"_L1);
    p.symbolCode = reader.optionalString("symbolCode"_L1);
    p.thunderProbability = reader.optionalNumber("thunderProbability"_L1);
    p.precipitationStart = weatherjson::optionalDate(reader, "precipitationStart"_L1);
    p.precipitationEnd = weatherjson::optionalDate(reader, "precipitationEnd"_L1);
    p.precipitationAmount = reader.optionalNumber("precipitationAmount"_L1);
    if (!reader.ok() || !parsedCondition)
        return std::nullopt;
    p.condition = *parsedCondition;
    return p;
}

bool BrisvaneWeatherForecastPoint::isJsonWritable() const
{
    // The instant is turned into seconds first, since that is the form in which it is written. The
    // condition and symbol code are text in JSON and need no such check.
    const std::array numbers{referenceSeconds(time), temperature, precipitation, windSpeed, cloudCover};
    return std::all_of(numbers.begin(), numbers.end(), [](double v) { return std::isfinite(v); }) &&
        weatherjson::finite(thunderProbability) && weatherjson::finite(precipitationStart) &&
        weatherjson::finite(precipitationEnd) && weatherjson::finite(precipitationAmount);
}

} // namespace brisvane
