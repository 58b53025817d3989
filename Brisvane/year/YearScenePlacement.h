#pragma once

#include "core/BrisvaneProjection.h"
#include "platform/scene/SceneValues.h"
#include "year/YearWheelLayout.h"

#include <QString>
#include <optional>

namespace brisvane {

class YearSceneState;

// Puts days and events into scene coordinates (origin bottom-left, y upward) for one scene
// size; every layer of the year scene places its nodes through it.
class YearScenePlacement
{
public:
    // An empty centre day means no projection: every event then stands on the wheel's centre.
    YearScenePlacement(SceneSize sceneSize, YearWheelLayout::Geometry geometry, QString centerDate);
    YearScenePlacement(const YearSceneState &state, SceneSize sceneSize);

    SceneSize sceneSize() const { return m_size; }
    double shorterSide() const;
    // Where the Sun stands: the middle of the scene.
    ScenePoint centre() const { return scenePoint(ScenePoint{0.5, 0.5}); }

    // A point of the wheel's unit space (y downward) spread over the whole scene.
    ScenePoint scenePoint(ScenePoint unitPoint) const;
    // A day offset on the orbit; offsets outside 0..365 land on the spiral's ends.
    ScenePoint scenePoint(qint64 dayOffset) const;
    // The event's day on the orbit, or the centre when its day does not parse.
    ScenePoint scenePointForEvent(const BrisvaneEvent &event) const;
    // The unit vector from `from` to the event's point; none when they coincide.
    std::optional<ScenePoint> direction(const BrisvaneEvent &event, ScenePoint from) const;

private:
    SceneSize m_size;
    YearWheelLayout::Geometry m_geometry;
    QString m_centerDate;
};

} // namespace brisvane
