/*
 * Gathers the values that layers need while they build into one plain struct. fromState copies
 * them from the scene state, and the point methods hand them to a YearScenePlacement made anew for
 * each call, so a changed size, geometry or centre date takes effect on the next call.
 */
#include "year/YearLayerContext.h"

#include "year/YearScenePlacement.h"
#include "year/YearSceneState.h"

namespace brisvane {

YearLayerContext YearLayerContext::fromState(const YearSceneState &state, QSizeF sceneSize)
{
    const YearSceneInputs &inputs = state.inputs();
    YearLayerContext context;
    context.sceneSize = sceneSize;
    context.geometry = state.geometry();
    context.centerDate = inputs.projection ? inputs.projection->centerDate() : QString();
    context.selectedEventID = inputs.selectedEventID;
    context.reduceMotion = inputs.reduceMotion;
    context.fullMoonHue = inputs.fullMoonHue;
    return context;
}

// One placement rule for every layer: the season and orbit layers use it too.
ScenePoint YearLayerContext::scenePoint(QPointF unitPoint) const
{
    return placement().scenePoint(ScenePoint{unitPoint.x(), unitPoint.y()});
}

ScenePoint YearLayerContext::scenePoint(qint64 dayOffset) const { return placement().scenePoint(dayOffset); }

YearScenePlacement YearLayerContext::placement() const
{
    return YearScenePlacement(SceneSize{sceneSize.width(), sceneSize.height()}, geometry, centerDate);
}

std::optional<qint64> YearLayerContext::wheelDay(const QString &eventDay) const
{
    const std::optional<qint64> day = YearWheelLayout::dayOffset(eventDay, centerDate);
    // Both ends are on the wheel, so day 0 and day `futureDays` pass. Days outside are refused
    // here, whereas scenePoint would still give them a place.
    if (!day || *day < 0 || *day > YearWheelLayout::futureDays)
        return std::nullopt;
    return day;
}

} // namespace brisvane
