#pragma once

#include "platform/scene/SceneValues.h"

namespace brisvane {

// The camera: the scene point shown at the middle of the view, and the camera's own scale
// (1 / zoom, so a scale below 1 magnifies).
struct SceneCamera
{
    ScenePoint position;
    double scale = 1;

    // The camera for a zoom about the view's middle and a pan in screen points (x to the
    // right, y downward): zoom 1 with no pan shows the scene exactly as laid out.
    static SceneCamera forZoom(SceneSize viewSize, double zoom, SceneSize pan);
};

// The three spaces of the year wheel and the maps between them:
// - unit: the wheel's layout, 0..1 across the view, y downward;
// - scene: points, origin at the bottom-left corner, y upward (the nodes' space);
// - screen: the item's pixels, origin at the top-left corner, y downward, after the camera.
class SceneCoordinates
{
public:
    explicit SceneCoordinates(SceneSize size);
    SceneCoordinates(SceneSize size, SceneCamera camera);

    SceneSize size() const { return m_size; }
    SceneCamera camera() const { return m_camera; }

    ScenePoint sceneFromUnit(ScenePoint unit) const;
    ScenePoint unitFromScene(ScenePoint scene) const;
    ScenePoint screenFromScene(ScenePoint scene) const;
    ScenePoint sceneFromScreen(ScenePoint screen) const;
    ScenePoint screenFromUnit(ScenePoint unit) const { return screenFromScene(sceneFromUnit(unit)); }

private:
    SceneSize m_size;
    SceneCamera m_camera;
};

} // namespace brisvane
