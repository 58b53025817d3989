/*
 * Turns one weather reading into display text, light strengths from 0 to 1 and JSON. The texts and
 * the stored condition names come from one table indexed by the enum. Reading JSON gives a whole
 * snapshot or none, and isJsonWritable tells beforehand whether the numbers and dates can be
 * written.
 */
#include "weather/BrisvaneAmbientSnapshot.h"

#include "weather/WeatherJson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

namespace brisvane {

using namespace Qt::StringLiterals;

namespace {

struct ConditionTexts
{
    const char *raw;
    const char *title;
    // The closing U+FE0F asks for the colour emoji form rather than the plain text form.
    const char16_t *emoji;
    const char *systemImage;
};

// The order must match the Condition enum, since texts() indexes by its value and
// conditionFromString casts the index back. The first column is also the stored JSON value, so
// changing it makes saved snapshots unreadable.
constexpr std::array<ConditionTexts, 6> kConditions{{
    {"clear", "Clear", u"\u2600\uFE0F", "sun.max.fill"},
    {"cloudy", "Cloudy", u"\u2601\uFE0F", "cloud.fill"},
    {"fog", "Fog", u"\U0001F32B\uFE0F", "cloud.fog.fill"},
    {"rain", "Rain", u"\U0001F327\uFE0F", "cloud.rain.fill"},
    {"snow", "Snow", u"\U0001F328\uFE0F", "cloud.snow.fill"},
    {"thunder", "Thunder", u"\u26C8\uFE0F", "cloud.bolt.rain.fill"},
}};

const ConditionTexts &texts(BrisvaneAmbientSnapshot::Condition condition) { return kConditions[static_cast<size_t>(condition)]; }

// Halves away from zero; a value that rounds to zero carries no sign.
QString wholeDegrees(double value)
{
    const double rounded = std::round(value);
    // qint64 ends near 9.22e18, and casting a larger value, an infinity or NaN would be undefined.
    if (!std::isfinite(rounded) || std::abs(rounded) > 9.0e18)
        return u"--"_s;
    // The integer cast drops the sign of a negative zero: -0.4 rounds to -0.0 and shows as "0".
    return QString::number(static_cast<qint64>(rounded));
}

// "%.1f" in the C locale whatever the process locale is, exact halves to even as printf.
QString oneDecimal(double value)
{
    // The longest finite double takes 309 digits before the point, so with sign, point and one
    // decimal it fits.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 1);
    // to_chars writes no terminator, so the length comes from the returned end pointer.
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

} // namespace

QString conditionToString(BrisvaneAmbientSnapshot::Condition condition) { return QString::fromLatin1(texts(condition).raw); }

std::optional<BrisvaneAmbientSnapshot::Condition> conditionFromString(const QString &raw)
{
    // The match is exact and case-sensitive: "rain" is found, "Rain" is not.
    for (size_t i = 0; i < kConditions.size(); ++i)
        if (raw == QLatin1String(kConditions[i].raw))
            return static_cast<BrisvaneAmbientSnapshot::Condition>(i);
    return std::nullopt;
}

QString conditionTitle(BrisvaneAmbientSnapshot::Condition condition) { return QString::fromLatin1(texts(condition).title); }

QString conditionEmoji(BrisvaneAmbientSnapshot::Condition condition) { return QString::fromUtf16(texts(condition).emoji); }

QString conditionSystemImage(BrisvaneAmbientSnapshot::Condition condition)
{
    return QString::fromLatin1(texts(condition).systemImage);
}

QString BrisvaneAmbientSnapshot::summary() const
{
    // Rain at 7.6 degrees with wind 3.25 reads "Rain · 8° · 3.2 m/s", since the exact half in 3.25
    // goes to the even digit.
    return conditionTitle(condition) + u" · "_s + wholeDegrees(temperature) + u"° · "_s + oneDecimal(windSpeed) + u" m/s"_s;
}

double BrisvaneAmbientSnapshot::sunlightStrength() const
{
    const double direct = std::min(1.0, directRadiation / 500.0);
    // Shortwave radiation alone reaches at most 0.75, so full strength needs direct radiation of
    // 500 or more. Direct 250 with shortwave 800 gives max(0.5, 0.75) = 0.75.
    const double shortwave = 0.75 * std::min(1.0, shortwaveRadiation / 800.0);
    return std::max(direct, shortwave);
}

double BrisvaneAmbientSnapshot::daylightStrength(Instant at) const
{
    // Without a usable pair of times only the day flag is left to go by. The order check also
    // keeps the divisor below positive.
    if (!sunrise || !sunset || !(*sunrise < *sunset))
        return isDay ? 1.0 : 0.0;
    constexpr double ramp = 5400.0;
    const double t = unixSeconds(at);
    const double rise = unixSeconds(*sunrise);
    const double set = unixSeconds(*sunset);
    // Twilight climbs in a straight line over the 5400 seconds before sunrise: 2700 seconds before
    // gives 0.17, sunrise itself 0.34. The dusk branch mirrors it.
    if (t < rise)
        return std::clamp(0.34 * (t - (rise - ramp)) / ramp, 0.0, 0.34);
    if (t > set)
        return std::clamp(0.34 * (set + ramp - t) / ramp, 0.0, 0.34);
    // Keeping f between 0 and 1 keeps the sine from going negative, where pow would return NaN.
    const double f = std::clamp((t - rise) / (set - rise), 0.0, 1.0);
    // Starts and ends at 0.34, so the curve joins both twilights without a jump, and peaks at 1
    // halfway. The exponent below 1 lifts the low sun: a sixth of the way through the day, the
    // sine of 0.5 gives about 0.74.
    return 0.34 + 0.66 * std::pow(std::sin(std::numbers::pi * f), 0.72);
}

QJsonObject BrisvaneAmbientSnapshot::toJson() const
{
    QJsonObject out{
        {"condition"_L1, conditionToString(condition)},
        {"temperature"_L1, temperature},
        {"cloudCover"_L1, cloudCover},
        {"shortwaveRadiation"_L1, shortwaveRadiation},
        {"directRadiation"_L1, directRadiation},
        {"windSpeed"_L1, windSpeed},
        {"windDirection"_L1, windDirection},
        {"precipitation"_L1, precipitation},
        {"rain"_L1, rain},
        {"snowfall"_L1, snowfall},
        {"isDay"_L1, isDay},
    };
    weatherjson::putOptional(out, "sunrise"_L1, sunrise);
    weatherjson::putOptional(out, "sunset"_L1, sunset);
    weatherjson::put(out, "updatedAt"_L1, updatedAt);
    return out;
}

std::optional<BrisvaneAmbientSnapshot> BrisvaneAmbientSnapshot::fromJson(const QJsonObject &object)
{
    json::ObjectReader reader{QJsonValue(object)};
    const auto parsedCondition = conditionFromString(reader.string("condition"_L1));
    BrisvaneAmbientSnapshot s;
    s.temperature = reader.number("temperature"_L1);
    s.cloudCover = reader.number("cloudCover"_L1);
    s.shortwaveRadiation = reader.number("shortwaveRadiation"_L1);
    s.directRadiation = reader.number("directRadiation"_L1);
    s.windSpeed = reader.number("windSpeed"_L1);
    s.windDirection = reader.number("windDirection"_L1);
    s.precipitation = reader.number("precipitation"_L1);
    s.rain = reader.number("rain"_L1);
    s.snowfall = reader.number("snowfall"_L1);
    s.isDay = reader.boolean("isDay"_L1);
    s.sunrise = weatherjson::optionalDate(reader, "sunrise"_L1);
    s.sunset = weatherjson::optionalDate(reader, "sunset"_L1);
    s.updatedAt = weatherjson::date(reader, "updatedAt"_L1);
    // Errors gather in the reader and are checked once here, so a single bad field or an unknown
    // condition rejects the whole snapshot.
    if (!reader.ok() || !parsedCondition)
        return std::nullopt;
    s.condition = *parsedCondition;
    return s;
}

bool BrisvaneAmbientSnapshot::isJsonWritable() const
{
    // JSON has no form for NaN or infinity, so each number and date must be finite. A new numeric
    // field has to be added to this list as well as to toJson and fromJson.
    const std::array numbers{
        temperature, cloudCover, shortwaveRadiation,         directRadiation, windSpeed, windDirection, precipitation,
        rain,        snowfall,   referenceSeconds(updatedAt)};
    return std::all_of(numbers.begin(), numbers.end(), [](double v) { return std::isfinite(v); }) &&
        weatherjson::finite(sunrise) && weatherjson::finite(sunset);
}

} // namespace brisvane
