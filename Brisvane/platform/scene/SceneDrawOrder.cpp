/*
 * Flattens a node tree into a draw list. A depth-first walk hands each level the transform, alpha
 * and z gathered so far, and a sort by z then settles the order.
 */
#include "platform/scene/SceneDrawOrder.h"

#include "platform/scene/SceneNode.h"

#include <algorithm>

namespace brisvane {

namespace {

void collect(const SceneNode &node, const SceneTransform &transform, double alpha, double z, std::vector<SceneDrawItem> &items)
{
    for (const auto &child : node.children()) {
        if (child->hidden)
            continue;
        const SceneDrawItem item{.node = child.get(),
                                 .transform = transform.after(child->localTransform()),
                                 .alpha = alpha * child->alpha,
                                 .z = z + child->zPosition};
        items.push_back(item);
        collect(*child, item.transform, item.alpha, item.z, items);
    }
}

} // namespace

std::vector<SceneDrawItem> sceneDrawOrder(const SceneNode &root)
{
    std::vector<SceneDrawItem> items;
    collect(root, {}, 1, 0, items);
    // Stability keeps tree order among equal z. A child at -1 under a parent at 5 sums to 4 and is
    // drawn before that parent.
    std::stable_sort(items.begin(), items.end(), [](const SceneDrawItem &a, const SceneDrawItem &b) { return a.z < b.z; });
    return items;
}

} // namespace brisvane
