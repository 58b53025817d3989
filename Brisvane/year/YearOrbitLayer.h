#pragma once

#include "platform/scene/ScenePath.h"
#include "platform/scene/SceneValues.h"

#include <QtGlobal>

namespace brisvane {

class SceneNode;
class YearScenePlacement;
struct YearSceneInputs;

// The year's path: a dashed orbit along the spiral, a radial tick per day and the lunar
// illumination band.

// The dash pattern in days: days 9k to 9k + 5 are drawn, 9k + 6 to 9k + 8 lie in the gap.
bool orbitPenDown(qint64 day);
ScenePath orbitLinePath(const YearScenePlacement &placement);

struct YearOrbitTick
{
    bool week = false; // every seventh day, day 0 included
    ScenePoint from;
    ScenePoint to;
};
// A radial segment centred on the day's orbit point: 7 points long on week days, else 3.
YearOrbitTick orbitTick(const YearScenePlacement &placement, qint64 day);

// Adds the "lunar-illumination" bands, the "orbit-line" and the "orbit-tick-week" and
// "orbit-tick-day" ticks (days 0 to 364) to `world`, in that order.
void addOrbit(SceneNode &world, const YearSceneInputs &inputs, const YearScenePlacement &placement);

} // namespace brisvane
