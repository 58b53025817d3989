/*
 * Converts wheel positions, day offsets and event dates into scene points. Events are first turned
 * into day offsets from the centre date, then placed on the orbit by the wheel geometry. That
 * geometry and the unit space count y downward, so both scenePoint overloads flip y, and callers
 * must not flip it again.
 */
#include "year/YearScenePlacement.h"

#include "year/YearSceneState.h"

#include <QSizeF>
#include <algorithm>
#include <cmath>

namespace brisvane {

YearScenePlacement::YearScenePlacement(SceneSize sceneSize, YearWheelLayout::Geometry geometry, QString centerDate)
    : m_size(sceneSize)
    , m_geometry(std::move(geometry))
    , m_centerDate(std::move(centerDate))
{
}

YearScenePlacement::YearScenePlacement(const YearSceneState &state, SceneSize sceneSize)
    : YearScenePlacement(sceneSize, state.geometry(),
                         state.inputs().projection ? state.inputs().projection->centerDate() : QString())
{
}

double YearScenePlacement::shorterSide() const { return std::min(m_size.width, m_size.height); }

ScenePoint YearScenePlacement::scenePoint(ScenePoint unitPoint) const
{
    // In a scene of 400 by 300, the unit point (0.5, 0.25) becomes (200, 225).
    return {unitPoint.x * m_size.width, (1 - unitPoint.y) * m_size.height};
}

ScenePoint YearScenePlacement::scenePoint(qint64 dayOffset) const
{
    const QPointF p = m_geometry.orbitPoint(dayOffset, QSizeF(m_size.width, m_size.height));
    return {p.x(), m_size.height - p.y()};
}

ScenePoint YearScenePlacement::scenePointForEvent(const BrisvaneEvent &event) const
{
    // Without a centre date there is nothing to count days from, so the centre is the fallback, as
    // it is for a date that gives no offset.
    if (m_centerDate.isEmpty())
        return centre();
    const auto offset = YearWheelLayout::dayOffset(event.start, m_centerDate);
    return offset ? scenePoint(*offset) : centre();
}

std::optional<ScenePoint> YearScenePlacement::direction(const BrisvaneEvent &event, ScenePoint from) const
{
    const ScenePoint to = scenePointForEvent(event);
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    // Written as a negation so that a NaN length is refused along with zero, and the division
    // below can't produce a meaningless direction.
    if (!(length > 0))
        return std::nullopt;
    return ScenePoint{dx / length, dy / length};
}

} // namespace brisvane
