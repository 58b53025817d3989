/*
 * Converts points between the unit, scene and screen spaces. Both constructors settle a view size
 * and a camera, and the maps work from those two alone. sceneFromScreen undoes screenFromScene
 * step by step, so a change to one needs the same change in the other.
 */
#include "platform/scene/SceneCoordinates.h"

#include <algorithm>

namespace brisvane {

SceneCamera SceneCamera::forZoom(SceneSize viewSize, double zoom, SceneSize pan)
{
    const double s = std::max(0.01, zoom);
    // The pan is in screen points, so it is divided by the zoom: a 400 by 300 view at zoom 2,
    // panned by (40, 20), gets position (180, 160) and scale 0.5.
    return {.position = {viewSize.width / 2 - pan.width / s, viewSize.height / 2 + pan.height / s}, .scale = 1 / s};
}

SceneCoordinates::SceneCoordinates(SceneSize size)
    : SceneCoordinates(size, SceneCamera::forZoom(size, 1, {}))
{
}

SceneCoordinates::SceneCoordinates(SceneSize size, SceneCamera camera)
    : m_size(size)
    , m_camera(camera)
{
    // Written as a negation so that NaN, like zero and below, becomes 1; screenFromScene divides
    // by this scale.
    if (!(m_camera.scale > 0))
        m_camera.scale = 1;
}

ScenePoint SceneCoordinates::sceneFromUnit(ScenePoint unit) const
{
    return {unit.x * m_size.width, (1 - unit.y) * m_size.height};
}

ScenePoint SceneCoordinates::unitFromScene(ScenePoint scene) const
{
    const double w = m_size.width > 0 ? m_size.width : 1;
    const double h = m_size.height > 0 ? m_size.height : 1;
    return {scene.x / w, 1 - scene.y / h};
}

ScenePoint SceneCoordinates::screenFromScene(ScenePoint scene) const
{
    // The camera's position sits at the view's middle; its scale shrinks what it sees.
    const double x = m_size.width / 2 + (scene.x - m_camera.position.x) / m_camera.scale;
    const double yUp = m_size.height / 2 + (scene.y - m_camera.position.y) / m_camera.scale;
    return {x, m_size.height - yUp};
}

ScenePoint SceneCoordinates::sceneFromScreen(ScenePoint screen) const
{
    const double yUp = m_size.height - screen.y;
    return {m_camera.position.x + (screen.x - m_size.width / 2) * m_camera.scale,
            m_camera.position.y + (yUp - m_size.height / 2) * m_camera.scale};
}

} // namespace brisvane
