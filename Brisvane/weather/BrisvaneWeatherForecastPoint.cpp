#include "weather/BrisvaneWeatherForecastPoint.h"

namespace brisvane {

QString conditionTitle(BrisvaneAmbientSnapshot::Condition condition)
{
    using Condition = BrisvaneAmbientSnapshot::Condition;
    switch (condition) {
    case Condition::clear: return QStringLiteral("Clear");
    case Condition::cloudy: return QStringLiteral("Cloudy");
    case Condition::fog: return QStringLiteral("Fog");
    case Condition::rain: return QStringLiteral("Rain");
    case Condition::snow: return QStringLiteral("Snow");
    case Condition::thunder: return QStringLiteral("Thunder");
    }
    return {};
}

} // namespace brisvane
