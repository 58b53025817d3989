#pragma once

#include "platform/scene/ParticleEmitter.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNodeKinds.h"
#include "year/YearLayerContext.h"
#include "year/YearSceneState.h"

#include <QList>
#include <cmath>
#include <string_view>
#include <vector>

namespace brisvane::testing {

// The shape children of `world` with this name, in order.
inline std::vector<const SceneShapeNode *> named(const SceneNode &world, const std::string &name)
{
    std::vector<const SceneShapeNode *> out;
    for (const auto &child : world.children()) {
        if (child->name == name)
            out.push_back(nodeAs<SceneShapeNode>(child.get()));
    }
    return out;
}

// The corner points of a path of moves and lines, in order.
inline std::vector<ScenePoint> pathPoints(const ScenePath &path)
{
    std::vector<ScenePoint> out;
    for (const auto &e : path.elements()) {
        if (e.step == ScenePath::Step::MoveTo || e.step == ScenePath::Step::LineTo)
            out.push_back(e.point);
    }
    return out;
}

// A scene with a world node under its root, as the year scene keeps one, and the context its
// layers read, for a projection.
struct YearStage
{
    explicit YearStage(const BrisvaneProjection &projection, bool reduceMotion = false,
                       BrisvaneFullMoonHue hue = BrisvaneFullMoonHue::defaultHue, std::optional<QString> selected = std::nullopt,
                       QSizeF size = QSizeF(800, 600))
        : scene(7)
        , world(scene.root().addChild(std::make_shared<SceneNode>()))
    {
        state.update(projection, selected, reduceMotion, hue);
        context = YearLayerContext::fromState(state, size);
    }

    Scene scene;
    SceneNode *world;
    YearSceneState state;
    YearLayerContext context;
};

inline QList<SceneNode *> namedChildren(const SceneNode &parent, std::string_view name)
{
    QList<SceneNode *> found;
    for (const auto &child : parent.children()) {
        if (child->name == name)
            found.append(child.get());
    }
    return found;
}

// Nodes of the subtree (the root included) that run an action or emit particles.
inline int busyNodes(const SceneNode &node)
{
    int count = node.hasActions() || node.kind() == SceneNode::Kind::Emitter ? 1 : 0;
    for (const auto &child : node.children())
        count += busyNodes(*child);
    return count;
}

inline bool near(double a, double b, double tolerance = 1e-9) { return std::abs(a - b) <= tolerance; }
inline bool near(ScenePoint a, ScenePoint b, double tolerance = 1e-9)
{
    return near(a.x, b.x, tolerance) && near(a.y, b.y, tolerance);
}

} // namespace brisvane::testing
