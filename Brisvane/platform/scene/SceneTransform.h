#pragma once

#include "platform/scene/SceneValues.h"

namespace brisvane {

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct SceneTransform
{
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    // Scales, then rotates (radians, counter-clockwise in y-up space), then translates.
    static SceneTransform fromParts(ScenePoint position, double xScale, double yScale, double rotation);

    ScenePoint map(ScenePoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The linear part only, for directions and velocities.
    ScenePoint mapVector(ScenePoint v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // This after inner: maps a point by inner first.
    SceneTransform after(const SceneTransform &inner) const;
    // The identity for a singular map (a node scaled to zero has no inverse).
    SceneTransform inverted() const;
};

} // namespace brisvane
