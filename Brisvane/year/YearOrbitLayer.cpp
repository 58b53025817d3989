/*
 * Draws the year's path into the world node: first the lunar bands, then one dashed line through
 * the daily orbit points, then a short radial tick for each day. All positions come from the same
 * YearScenePlacement, so the three parts line up. Names and base widths of the line and ticks are
 * looked up by YearStroke, while the bands use the constants here.
 */
#include "year/YearOrbitLayer.h"

#include "platform/scene/SceneNodeKinds.h"
#include "year/YearCamera.h"
#include "year/YearLunarIllumination.h"
#include "year/YearScenePlacement.h"
#include "year/YearSceneState.h"
#include "year/YearWheelLayout.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace brisvane {

namespace {

constexpr qint64 kDashPeriod = 9;
constexpr qint64 kDashDays = 6;
constexpr double kWeekTickLength = 7;
constexpr double kDayTickLength = 3;
constexpr double kBandLineWidth = 0.35;
constexpr double kBandZ = 2;

constexpr SceneColour kBandFill{0.85, 0.97, 1, 0.075};
constexpr SceneColour kBandStroke{0.85, 0.97, 1, 0.1};
constexpr SceneColour kOrbitStroke{0.78, 0.93, 1, 0.58};

} // namespace

// C++ remainders keep the sign of the dividend, so the period is added and the remainder taken
// again. Day -1 gives -1, then 8, which lies in the gap just before day 0.
bool orbitPenDown(qint64 day) { return ((day % kDashPeriod) + kDashPeriod) % kDashPeriod < kDashDays; }

ScenePath orbitLinePath(const YearScenePlacement &placement)
{
    ScenePath path;
    bool drawing = false;
    for (qint64 d = 0; d <= YearWheelLayout::futureDays; ++d) {
        if (!orbitPenDown(d)) {
            // Forgetting the pen here makes the next drawn day begin a new subpath. After day 5
            // the line stops, and day 9 starts with moveTo, so no stroke crosses the gap.
            drawing = false;
            continue;
        }
        const ScenePoint p = placement.scenePoint(d);
        if (drawing)
            path.lineTo(p);
        else
            path.moveTo(p);
        drawing = true;
    }
    return path;
}

YearOrbitTick orbitTick(const YearScenePlacement &placement, qint64 day)
{
    const ScenePoint c = placement.centre();
    const ScenePoint p = placement.scenePoint(day);
    const double vx = p.x - c.x;
    const double vy = p.y - c.y;
    // The limit of 1 prevents a division by zero when the day's point is the centre itself.
    const double n = std::max(1.0, std::hypot(vx, vy));
    const bool week = day % 7 == 0;
    const double half = (week ? kWeekTickLength : kDayTickLength) / 2;
    // The unit vector away from the centre is laid off half a length each way. With the centre at
    // (0, 0) and the point at (100, 0), a week tick runs from x = 96.5 to x = 103.5.
    return {.week = week, .from = {p.x - vx / n * half, p.y - vy / n * half}, .to = {p.x + vx / n * half, p.y + vy / n * half}};
}

void addOrbit(SceneNode &world, const YearSceneInputs &inputs, const YearScenePlacement &placement)
{
    // The paths belong to a temporary list that lasts as long as the loop, so each outline can be
    // moved into its node instead of copied.
    for (ScenePath &outline : lunarIlluminationPaths(inputs.projection, placement)) {
        auto band = std::make_shared<SceneShapeNode>(std::move(outline));
        band->name = "lunar-illumination";
        band->fillColour = kBandFill;
        band->strokeColour = kBandStroke;
        band->lineWidth = kBandLineWidth;
        band->antialiased = true;
        band->zPosition = kBandZ;
        world.addChild(std::move(band));
    }

    auto orbit = std::make_shared<SceneShapeNode>(orbitLinePath(placement));
    orbit->name = nodeName(YearStroke::orbitLine).toStdString();
    orbit->strokeColour = kOrbitStroke;
    orbit->lineWidth = baseWidth(YearStroke::orbitLine);
    orbit->glowWidth = 0;
    orbit->antialiased = true;
    world.addChild(std::move(orbit));

    // The final day gets no tick, although orbitLinePath includes that day in its range.
    for (qint64 d = 0; d < YearWheelLayout::futureDays; ++d) {
        const YearOrbitTick tick = orbitTick(placement, d);
        const YearStroke stroke = tick.week ? YearStroke::orbitTickWeek : YearStroke::orbitTickDay;
        auto node = std::make_shared<SceneShapeNode>(ScenePath::polyline({tick.from, tick.to}));
        node->name = nodeName(stroke).toStdString();
        node->strokeColour = SceneColour::white(tick.week ? 0.36 : 0.16);
        node->lineWidth = baseWidth(stroke);
        node->antialiased = true;
        world.addChild(std::move(node));
    }
}

} // namespace brisvane
