#pragma once

#include "core/BrisvaneProjection.h"

#include <QList>
#include <optional>

namespace brisvane {

// The four season points of the wheel, known by their tags on "solar" events. The anchors,
// the season light and the season beams all pick their events this way, never by title words.
enum class YearSeason { springEquinox, summerSolstice, autumnEquinox, winterSolstice };

// The first season tag the event holds, tried in the order above; none for other types.
std::optional<YearSeason> seasonOf(const BrisvaneEvent &event);
bool isEquinox(YearSeason season);
// Quarter turns from the spring equinox: 0, pi/2, pi, 3pi/2.
double seasonAngle(YearSeason season);

// Season events of the shown year (day offsets 0 to 365), in the document's order.
struct YearSeasonEvents
{
    QList<BrisvaneEvent> equinoxes;
    QList<BrisvaneEvent> solstices;
};
YearSeasonEvents seasonEvents(const BrisvaneProjection &projection);

} // namespace brisvane
