#pragma once

#include "platform/scene/SceneTransform.h"

#include <vector>

namespace brisvane {

class SceneNode;

struct SceneDrawItem
{
    const SceneNode *node = nullptr;
    SceneTransform transform; // node space to scene space
    double alpha = 1; // the node's alpha times its ancestors'
    double z = 0; // the sum of z positions from the root
};

// Every visible node under root (root itself excluded), in the order to draw them: by their
// summed z, and nodes of equal z in tree order (a parent before its children, siblings in
// the order they were added). Hidden nodes and their subtrees are left out.
std::vector<SceneDrawItem> sceneDrawOrder(const SceneNode &root);

} // namespace brisvane
