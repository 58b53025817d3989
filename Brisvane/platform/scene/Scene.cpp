#include "platform/scene/Scene.h"

#include "platform/scene/ParticleEmitter.h"

namespace brisvane {

namespace {

void collectBusy(const std::shared_ptr<SceneNode> &node, std::vector<std::shared_ptr<SceneNode>> &busy)
{
    if (node->hasActions() || node->kind() == SceneNode::Kind::Emitter)
        busy.push_back(node);
    for (const auto &child : node->children())
        collectBusy(child, busy);
}

} // namespace

Scene::Scene(std::uint64_t seed)
    : m_root(std::make_shared<SceneNode>())
    , m_random(seed)
{
}

void Scene::tick(double dt)
{
    if (paused || !(dt > 0))
        return;
    m_time += dt;
    // Held here, so that a node an action removes stays alive to the end of the tick.
    m_busy.clear();
    collectBusy(m_root, m_busy);
    for (const auto &node : m_busy)
        node->runActions(dt);
    for (const auto &node : m_busy) {
        // Emitters removed by an action this tick stop with it.
        if (auto *emitter = nodeAs<ParticleEmitter>(node.get()); emitter && (emitter->parent() || node == m_root))
            emitter->advance(dt, m_random);
    }
    m_busy.clear();
}

} // namespace brisvane
