#include "year/YearLayerContext.h"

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

ScenePoint YearLayerContext::scenePoint(QPointF unitPoint) const
{
    return {unitPoint.x() * sceneSize.width(), (1 - unitPoint.y()) * sceneSize.height()};
}

ScenePoint YearLayerContext::scenePoint(qint64 dayOffset) const
{
    const QPointF p = geometry.orbitPoint(dayOffset, sceneSize);
    return {p.x(), sceneSize.height() - p.y()};
}

std::optional<qint64> YearLayerContext::wheelDay(const QString &eventDay) const
{
    const std::optional<qint64> day = YearWheelLayout::dayOffset(eventDay, centerDate);
    if (!day || *day < 0 || *day > YearWheelLayout::futureDays)
        return std::nullopt;
    return day;
}

} // namespace brisvane
