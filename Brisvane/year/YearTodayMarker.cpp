/*
 * Builds the marker from three circles at the scene point of offset 0, rings first and dot last,
 * so all of them share one centre.
 */
#include "year/YearTodayMarker.h"

#include "year/YearNodeBuilders.h"

namespace brisvane {

void addTodayMarker(SceneNode &world, const YearLayerContext &context)
{
    const ScenePoint p = context.scenePoint(qint64(0));
    for (const double radius : {19.0, 11.0}) {
        auto *ring = world.addChild(yearNodes::circleShape(radius, p));
        // The test at 15 tells the two radii apart: 19 gets alpha 0.2, 11 gets 0.55.
        ring->strokeColour = SceneColour::white(radius > 15 ? 0.2 : 0.55);
        ring->lineWidth = 1;
        if (!context.reduceMotion)
            ring->run(yearNodes::scalePulse(1.12, 0.92, 1.2));
    }
    auto *dot = world.addChild(yearNodes::circleShape(3.5, p));
    dot->fillColour = SceneColour::white();
    dot->strokeColour = SceneColour::clear();
    dot->glowWidth = 4;
}

} // namespace brisvane
