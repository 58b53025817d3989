#pragma once

#include "platform/scene/SceneAction.h"
#include "platform/scene/SceneNodeKinds.h"

#include <memory>

namespace brisvane::yearNodes {

// Small pieces the Sun, today-marker, star and event layers share.

// A shape node at `centre` whose outline is a circle of `radius` around the node's origin, so
// that scaling it swells the circle in place. Stroke white, no fill, as the engine's defaults.
std::shared_ptr<SceneShapeNode> circleShape(double radius, ScenePoint centre);

// Forever: scale to `first` over `seconds`, then to `second` over `seconds`.
SceneAction scalePulse(double first, double second, double seconds);

// A plain node at a point with a z.
std::shared_ptr<SceneNode> groupNode(ScenePoint position, double z);

} // namespace brisvane::yearNodes
