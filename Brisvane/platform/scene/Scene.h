#pragma once

#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneRandom.h"

#include <cstdint>
#include <memory>

namespace brisvane {

// The root of a retained scene and its clock. Nothing moves on its own: the owner calls
// tick(dt) once a frame (tests call it with a fake clock), which runs every node's actions
// and then every emitter, drawing particle randomness from the scene's seeded generator.
class Scene
{
public:
    explicit Scene(std::uint64_t seed = 0);

    SceneNode &root() { return *m_root; }
    const SceneNode &root() const { return *m_root; }

    void tick(double dt);
    double time() const { return m_time; }
    bool paused = false;
    SceneRandom &random() { return m_random; }

private:
    std::shared_ptr<SceneNode> m_root;
    SceneRandom m_random;
    double m_time = 0;
    std::vector<std::shared_ptr<SceneNode>> m_busy; // reused between ticks
};

} // namespace brisvane
