/*
 * Creates circle shapes, endless scale pulses and positioned empty nodes; the nodes come back
 * without a parent, for the caller to style and add.
 */
#include "year/YearNodeBuilders.h"

namespace brisvane::yearNodes {

std::shared_ptr<SceneShapeNode> circleShape(double radius, ScenePoint centre)
{
    auto shape = std::make_shared<SceneShapeNode>(ScenePath::circle(radius));
    shape->position = centre;
    return shape;
}

SceneAction scalePulse(double first, double second, double seconds)
{
    // One full cycle takes twice `seconds`: a value of 1.5 gives a pulse three seconds long.
    return SceneAction::repeatForever(
        SceneAction::sequence({SceneAction::scaleTo(first, seconds), SceneAction::scaleTo(second, seconds)}));
}

std::shared_ptr<SceneNode> groupNode(ScenePoint position, double z)
{
    auto node = std::make_shared<SceneNode>();
    node->position = position;
    node->zPosition = z;
    return node;
}

} // namespace brisvane::yearNodes
