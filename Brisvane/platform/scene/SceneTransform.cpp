/*
 * Builds, chains and inverts 2D affine maps, returning each result as a new value.
 */
#include "platform/scene/SceneTransform.h"

#include <cmath>

namespace brisvane {

SceneTransform SceneTransform::fromParts(ScenePoint position, double xScale, double yScale, double rotation)
{
    const double cosine = std::cos(rotation);
    const double sine = std::sin(rotation);
    return {
        .a = cosine * xScale, .b = sine * xScale, .c = -sine * yScale, .d = cosine * yScale, .tx = position.x, .ty = position.y};
}

SceneTransform SceneTransform::after(const SceneTransform &inner) const
{
    // The matrix product with inner on the right: inner's translation passes through this map's
    // linear part before tx and ty are added.
    return {.a = a * inner.a + c * inner.b,
            .b = b * inner.a + d * inner.b,
            .c = a * inner.c + c * inner.d,
            .d = b * inner.c + d * inner.d,
            .tx = a * inner.tx + c * inner.ty + tx,
            .ty = b * inner.tx + d * inner.ty + ty};
}

SceneTransform SceneTransform::inverted() const
{
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det))
        return {};
    // A map with scale 2 and tx 3 inverts to scale 0.5 and tx -1.5, so x 5 goes back to 1.
    return {
        .a = d / det, .b = -b / det, .c = -c / det, .d = a / det, .tx = (c * ty - d * tx) / det, .ty = (b * tx - a * ty) / det};
}

} // namespace brisvane
