/*
 * Picks the equinoxes and solstices of the shown year out of a projection's events. An event must
 * have type "solar", carry a season tag and start within the day range, both ends included; each
 * list keeps the projection's order.
 */
#include "year/YearSeasons.h"

#include "year/YearWheelLayout.h"

#include <array>
#include <numbers>
#include <utility>

namespace brisvane {

std::optional<YearSeason> seasonOf(const BrisvaneEvent &event)
{
    static const std::array<std::pair<QString, YearSeason>, 4> tags{{
        {QStringLiteral("Spring Equinox"), YearSeason::springEquinox},
        {QStringLiteral("Summer Solstice"), YearSeason::summerSolstice},
        {QStringLiteral("Autumn Equinox"), YearSeason::autumnEquinox},
        {QStringLiteral("Winter Solstice"), YearSeason::winterSolstice},
    }};
    if (event.type != QLatin1String("solar"))
        return std::nullopt;
    // An event with two season tags gets the season listed first here, whatever the order of its
    // own tags.
    for (const auto &[tag, season] : tags) {
        if (event.tags.contains(tag, Qt::CaseSensitive))
            return season;
    }
    return std::nullopt;
}

bool isEquinox(YearSeason season) { return season == YearSeason::springEquinox || season == YearSeason::autumnEquinox; }

// Relies on the enum's declaration order: autumnEquinox has value 2, so it gives 2 × pi / 2 = pi.
double seasonAngle(YearSeason season) { return static_cast<int>(season) * std::numbers::pi / 2; }

YearSeasonEvents seasonEvents(const BrisvaneProjection &projection)
{
    YearSeasonEvents out;
    for (const BrisvaneEvent &event : projection.events()) {
        const auto season = seasonOf(event);
        if (!season)
            continue;
        const auto offset = YearWheelLayout::dayOffset(event.start, projection.centerDate());
        if (!offset || *offset < 0 || *offset > YearWheelLayout::futureDays)
            continue;
        (isEquinox(*season) ? out.equinoxes : out.solstices).append(event);
    }
    return out;
}

} // namespace brisvane
