/*
 * Converts points between the four spaces by going through scene coordinates, so each space needs
 * just one formula in and one out. toScene() and fromScene() must stay exact inverses: a change to
 * a sign or to the order of scaling and offset in one needs the same in the other.
 */
#include "year/YearCoordinates.h"

#include <algorithm>

namespace brisvane {

YearCoordinates::YearCoordinates(QSizeF sceneSize, YearCamera camera)
    : m_size(sceneSize)
    , m_camera(camera)
{
}

QPointF YearCoordinates::map(QPointF point, YearSpace from, YearSpace to) const
{
    if (from == to)
        return point;
    return fromScene(toScene(point, from), to);
}

QPointF YearCoordinates::toScene(QPointF p, YearSpace from) const
{
    const double w = m_size.width();
    const double h = m_size.height();
    const double s = m_camera.divisor();
    const QSizeF o = m_camera.offset();
    switch (from) {
    case YearSpace::unit: {
        // The shorter side spans the wheel: in an 800 by 600 scene, unit (0.5, 0) becomes (400,
        // 600), the top centre.
        const double m = std::min(w, h);
        return {w / 2 + (p.x() - 0.5) * m, h / 2 - (p.y() - 0.5) * m};
    }
    case YearSpace::scene: return p;
    case YearSpace::view: return {w / 2 + (p.x() - o.width() - w / 2) / s, h / 2 + (p.y() + o.height() - h / 2) / s};
    case YearSpace::screen: return {w / 2 + (p.x() - o.width() - w / 2) / s, h / 2 - (p.y() - o.height() - h / 2) / s};
    }
    return p;
}

QPointF YearCoordinates::fromScene(QPointF p, YearSpace to) const
{
    const double w = m_size.width();
    const double h = m_size.height();
    const double s = m_camera.divisor();
    const QSizeF o = m_camera.offset();
    switch (to) {
    case YearSpace::unit: {
        // A scene of no area has no wheel; its centre is the only sensible answer.
        const double m = std::min(w, h);
        if (!(m > 0))
            return {0.5, 0.5};
        return {0.5 + (p.x() - w / 2) / m, 0.5 - (p.y() - h / 2) / m};
    }
    case YearSpace::scene: return p;
    // Scaling is about the scene's centre and the offset comes after it. With 800 by 600, scale 2
    // and offset (100, 50), the centre lands at view (500, 250) and screen (500, 350); the two y
    // values add up to the height.
    case YearSpace::view: return {w / 2 + (p.x() - w / 2) * s + o.width(), h / 2 + (p.y() - h / 2) * s - o.height()};
    case YearSpace::screen: return {w / 2 + (p.x() - w / 2) * s + o.width(), h / 2 - (p.y() - h / 2) * s + o.height()};
    }
    return p;
}

} // namespace brisvane
