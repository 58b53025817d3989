#include "weather/BrisvaneDayWeather.h"

#include <cmath>

namespace brisvane {

QString BrisvaneDayWeather::precipitationSummary(const QLocale &locale) const
{
    if (!precipitationComplete)
        return QStringLiteral("Rain coverage incomplete");
    // At most one fraction digit, none when it would be zero.
    const double tenths = std::round(precipitation * 10.0);
    const bool whole = std::fmod(tenths, 10.0) == 0.0;
    return locale.toString(tenths / 10.0, 'f', whole ? 0 : 1) + QStringLiteral(" mm");
}

} // namespace brisvane
