/*
 * Records an outline as a flat list of steps, in the order they were added, and measures it. The
 * static builders use the same appending methods as any caller, and the order of steps is not
 * checked.
 */
#include "platform/scene/ScenePath.h"

#include <algorithm>
#include <limits>

namespace brisvane {

ScenePath ScenePath::circle(double radius, ScenePoint centre)
{
    ScenePath path;
    path.addCircle(centre, radius);
    return path;
}

ScenePath ScenePath::polygon(const std::vector<ScenePoint> &points)
{
    ScenePath path = polyline(points);
    // An empty point list stays an empty path instead of becoming a lone Close.
    if (!points.empty())
        path.close();
    return path;
}

ScenePath ScenePath::polyline(const std::vector<ScenePoint> &points)
{
    ScenePath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            path.moveTo(points[i]);
        else
            path.lineTo(points[i]);
    }
    return path;
}

void ScenePath::moveTo(ScenePoint point) { m_elements.push_back({.step = Step::MoveTo, .point = point, .radius = 0}); }

void ScenePath::lineTo(ScenePoint point) { m_elements.push_back({.step = Step::LineTo, .point = point, .radius = 0}); }

void ScenePath::close() { m_elements.push_back({.step = Step::Close, .point = {}, .radius = 0}); }

void ScenePath::addCircle(ScenePoint centre, double radius)
{
    m_elements.push_back({.step = Step::Circle, .point = centre, .radius = radius});
}

SceneRect ScenePath::bounds() const
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Inverted infinities let the first point set all four edges. A path without points leaves
    // left above right and yields the zero rectangle below.
    double left = inf, bottom = inf, right = -inf, top = -inf;
    for (const Element &e : m_elements) {
        // A Close carries a placeholder point at the origin that would stretch the bounds.
        if (e.step == Step::Close)
            continue;
        // The radius is 0 for plain points; a circle of radius 5 at (10, 0) spans x 5 to 15.
        left = std::min(left, e.point.x - e.radius);
        right = std::max(right, e.point.x + e.radius);
        bottom = std::min(bottom, e.point.y - e.radius);
        top = std::max(top, e.point.y + e.radius);
    }
    if (left > right)
        return {};
    return {.x = left, .y = bottom, .width = right - left, .height = top - bottom};
}

} // namespace brisvane
