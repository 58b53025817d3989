/*
 * Holds the texts, links and small decisions of a weather tab as functions without state. Numbers
 * that cannot be shown become a dash, hour counts are cut to the strip's length, and events are
 * searched for a moon phase close to a given hour.
 */
#include "settings/WeatherTabRules.h"

#include "core/DayKeys.h"

#include <algorithm>
#include <cmath>

namespace brisvane::weatherTab {

QString temperatureText(double celsius)
{
    if (!std::isfinite(celsius))
        return QStringLiteral("–");
    const double rounded = std::round(celsius);
    // Tested after rounding: 999.4 is shown as 999, while 999.5 becomes 1000 and gives the dash.
    // The limit also keeps the cast to int below in range.
    if (std::abs(rounded) > kTemperatureLimit)
        return QStringLiteral("–");
    // A rounded -0.4 is -0.0, which must not print a minus sign.
    return QString::number(static_cast<int>(rounded)) + QStringLiteral("°");
}

QString cacheLine(bool hasSnapshot, bool stale)
{
    if (!hasSnapshot)
        return {};
    return stale ? QStringLiteral("Saved forecast · stale cache") : QStringLiteral("Forecast available");
}

QString refreshButtonText(bool enabled)
{
    return enabled ? QStringLiteral("Refresh local atmosphere") : QStringLiteral("Use local atmosphere");
}

// A negative count gives 0, and 12 hours give 8.
qsizetype shownHourCount(qsizetype forecastHours) { return std::clamp<qsizetype>(forecastHours, 0, kShownHours); }

std::optional<BrisvaneEvent> moonMilestone(const QList<BrisvaneEvent> &events, Instant hour)
{
    for (const BrisvaneEvent &event : events) {
        if (!event.isNewMoon() && !event.isFullMoon())
            continue;
        const std::optional<Instant> start = parseDay(event.start);
        if (!start)
            continue;
        // The distance counts both ways, so an hour up to a day before the start matches as well
        // as one after it.
        if (std::abs(referenceSeconds(*start) - referenceSeconds(hour)) <= kMilestoneReachSeconds)
            return event;
    }
    return std::nullopt;
}

QList<SourceLink> sourceLinks()
{
    return {
        {QStringLiteral("Weather data by MET Norway"), QUrl(QStringLiteral("https://api.met.no/"))},
        {QStringLiteral("MET Weather API terms"), QUrl(QStringLiteral("https://docs.api.met.no/doc/TermsOfService.html"))},
        {QStringLiteral("Creative Commons BY 4.0"), QUrl(QStringLiteral("https://creativecommons.org/licenses/by/4.0/"))},
    };
}

bool asksForLocationConsent(LocationAuthorization authorization)
{
    return authorization == LocationAuthorization::notDetermined || authorization == LocationAuthorization::denied;
}

} // namespace brisvane::weatherTab
