#include "weather/BrisvaneAmbientSnapshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace brisvane {

double BrisvaneAmbientSnapshot::sunlightStrength() const
{
    const double direct = std::min(1.0, directRadiation / 500.0);
    const double shortwave = 0.75 * std::min(1.0, shortwaveRadiation / 800.0);
    return std::max(direct, shortwave);
}

double BrisvaneAmbientSnapshot::daylightStrength(Instant at) const
{
    if (!sunrise || !sunset || !(*sunrise < *sunset))
        return isDay ? 1.0 : 0.0;
    constexpr double ramp = 5400.0;
    const double t = unixSeconds(at);
    const double rise = unixSeconds(*sunrise);
    const double set = unixSeconds(*sunset);
    if (t < rise)
        return std::clamp(0.34 * (t - (rise - ramp)) / ramp, 0.0, 0.34);
    if (t > set)
        return std::clamp(0.34 * (set + ramp - t) / ramp, 0.0, 0.34);
    const double f = std::clamp((t - rise) / (set - rise), 0.0, 1.0);
    return 0.34 + 0.66 * std::pow(std::sin(std::numbers::pi * f), 0.72);
}

namespace {
constexpr std::array<const char *, 6> kConditionNames{"clear", "cloudy", "fog", "rain", "snow", "thunder"};
}

QString conditionToString(BrisvaneAmbientSnapshot::Condition condition)
{
    return QString::fromLatin1(kConditionNames[static_cast<size_t>(condition)]);
}

std::optional<BrisvaneAmbientSnapshot::Condition> conditionFromString(const QString &raw)
{
    for (size_t i = 0; i < kConditionNames.size(); ++i)
        if (raw == QLatin1String(kConditionNames[i]))
            return static_cast<BrisvaneAmbientSnapshot::Condition>(i);
    return std::nullopt;
}

} // namespace brisvane
