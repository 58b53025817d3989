#pragma once

#include "platform/scene/ScenePath.h"
#include "platform/scene/SceneValues.h"
#include "year/YearHitTest.h"

#include <QList>
#include <vector>

namespace brisvane {

class SceneNode;
class YearScenePlacement;
struct YearSceneInputs;

// The year's four turning points: a faint wedge of light from the Sun to each equinox and a
// wavering beam from the Sun to each equinox and solstice. Season events are the ones tagged
// as such (YearSeasons), dated within the shown year.

// Points along a beam and its length, as fractions of the scene's shorter side.
inline constexpr int seasonBeamPointCount = 71;
inline constexpr double seasonBeamReach = 0.47;

// The beam toward `direction` (a unit vector) from `centre`: 6.8 waves, still at both ends and
// widest toward the outer end; the crests run toward the centre as `phase` (radians) grows.
std::vector<ScenePoint> seasonBeamPoints(ScenePoint centre, double shorterSide, ScenePoint direction, double phase);
ScenePath seasonBeamPath(const YearScenePlacement &placement, ScenePoint direction, double phase);
// Seconds per ripple of the index-th beam (equinoxes first), so the beams drift apart.
double seasonBeamPeriod(int index);

// A thin triangle with its apex on `centre` and a base across the line to the event's point.
ScenePath equiluxConePath(ScenePoint centre, ScenePoint eventPoint, ScenePoint direction, double shorterSide);

// Adds an "equilux-cone" per equinox to `world`.
void addSeasonLight(SceneNode &world, const YearSceneInputs &inputs, const YearScenePlacement &placement);
// Adds a "season-beam" per equinox, then per solstice (user data "eventID"), rippling unless
// motion is reduced, and a "season-crossing-selection" ring on the selected one.
void addSeasonAxes(SceneNode &world, const YearSceneInputs &inputs, const YearScenePlacement &placement);

// The beams among the world's direct children, as the hit test wants them.
QList<YearHitTarget> seasonBeamHitTargets(const SceneNode &world);

} // namespace brisvane
