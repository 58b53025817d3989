/*
 * Keeps a tree of nodes and steps the actions attached to each. Parents hold their children by
 * shared pointer and children point back with a raw one, so a change to m_children has to update
 * m_parent as well. While runActions loops, m_runningActions sends new actions to a second list
 * and delays the compacting of removed ones; the end of the loop merges and compacts. Transforms
 * are composed by climbing the parent links.
 */
#include "platform/scene/SceneNode.h"

#include "platform/scene/SceneAction.h"
#include "platform/scene/SceneActionRun.h"

#include <algorithm>

namespace brisvane {

struct SceneNode::RunningAction
{
    std::string key;
    std::unique_ptr<SceneActionRun> run; // null once removed while the actions ran
};

SceneNode::SceneNode()
    : SceneNode(Kind::Group)
{
}

SceneNode::SceneNode(Kind kind)
    : m_kind(kind)
{
}

SceneNode::~SceneNode()
{
    // A child that is also held elsewhere outlives this node and must not keep a pointer to it.
    for (const auto &child : m_children)
        child->m_parent = nullptr;
}

const double *SceneNode::userNumber(std::string_view key) const
{
    const auto it = userData.find(key);
    return it == userData.end() ? nullptr : std::get_if<double>(&it->second);
}

const std::string *SceneNode::userText(std::string_view key) const
{
    const auto it = userData.find(key);
    return it == userData.end() ? nullptr : std::get_if<std::string>(&it->second);
}

void SceneNode::adopt(std::shared_ptr<SceneNode> child)
{
    // An ancestor under its own descendant would make a cycle that nothing could free.
    for (const SceneNode *node = this; node; node = node->m_parent) {
        if (node == child.get())
            return;
    }
    if (!child)
        return;
    // The shared pointer passed in keeps the child alive while its old parent lets go. Adding a
    // node again to its present parent moves it to the end.
    child->removeFromParent();
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

SceneNode *SceneNode::childNode(std::string_view path) const
{
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // The first child of that name decides the result: "a/b" gives null if the first "a" has no
    // "b", even when a later "a" has one.
    for (const auto &child : m_children) {
        if (child->name != first)
            continue;
        if (slash == std::string_view::npos)
            return child.get();
        return child->childNode(path.substr(slash + 1));
    }
    return nullptr;
}

void SceneNode::removeFromParent()
{
    SceneNode *parent = m_parent;
    if (!parent)
        return;
    m_parent = nullptr;
    auto &siblings = parent->m_children;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto &c) { return c.get() == this; });
    if (it != siblings.end())
        siblings.erase(it); // may destroy this node: nothing may follow
}

void SceneNode::removeAllChildren()
{
    // The list is emptied before any child is released, so code run by a child's destruction finds
    // no half-cleared list.
    std::vector<std::shared_ptr<SceneNode>> gone;
    gone.swap(m_children);
    for (const auto &child : gone)
        child->m_parent = nullptr;
}

void SceneNode::run(const SceneAction &action, std::string key)
{
    // An empty key replaces nothing, so unnamed actions run side by side.
    if (!key.empty())
        removeAction(key);
    RunningAction running{std::move(key), std::make_unique<SceneActionRun>(action)};
    if (m_runningActions)
        m_startedWhileRunning.push_back(std::move(running));
    else
        m_actions.push_back(std::move(running));
}

// An empty key matches every action that was started without one.
void SceneNode::removeAction(std::string_view key)
{
    for (auto *list : {&m_actions, &m_startedWhileRunning}) {
        for (auto &running : *list) {
            if (running.key == key)
                running.run.reset();
        }
    }
    if (!m_runningActions)
        compactActions();
}

void SceneNode::removeAllActions()
{
    for (auto &running : m_actions)
        running.run.reset();
    m_startedWhileRunning.clear();
    if (!m_runningActions)
        compactActions();
}

bool SceneNode::hasActions() const
{
    const auto live = [](const RunningAction &r) { return r.run != nullptr; };
    return std::any_of(m_actions.begin(), m_actions.end(), live) ||
        std::any_of(m_startedWhileRunning.begin(), m_startedWhileRunning.end(), live);
}

bool SceneNode::hasAction(std::string_view key) const
{
    const auto match = [key](const RunningAction &r) { return r.run && r.key == key; };
    return std::any_of(m_actions.begin(), m_actions.end(), match) ||
        std::any_of(m_startedWhileRunning.begin(), m_startedWhileRunning.end(), match);
}

void SceneNode::runActions(double dt)
{
    if (m_actions.empty())
        return;
    // An action may start or remove actions of this node; those wait until the loop ends.
    m_runningActions = true;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (SceneActionRun *run = m_actions[i].run.get()) {
            run->advance(*this, dt);
            if (run->finished())
                m_actions[i].run.reset();
        }
    }
    m_runningActions = false;
    // Merged after the loop, so an action started during this step first advances on the next
    // call.
    for (auto &started : m_startedWhileRunning)
        m_actions.push_back(std::move(started));
    m_startedWhileRunning.clear();
    compactActions();
}

void SceneNode::compactActions()
{
    std::erase_if(m_actions, [](const RunningAction &r) { return r.run == nullptr; });
}

SceneTransform SceneNode::localTransform() const { return SceneTransform::fromParts(position, xScale, yScale, rotation); }

SceneTransform SceneNode::sceneTransform() const
{
    // The topmost node is the scene: its own space is scene space.
    SceneTransform transform;
    // Wraps each parent's map around the result and stops short of the topmost node. An unscaled
    // node at x 3 in an unscaled, unrotated group at x 10 below the root gives tx 13.
    for (const SceneNode *node = this; node->m_parent; node = node->m_parent)
        transform = node->localTransform().after(transform);
    return transform;
}

ScenePoint SceneNode::convert(ScenePoint point, const SceneNode &from, const SceneNode &to)
{
    // Goes up from one node to scene space, then down into the other.
    return to.sceneTransform().inverted().map(from.sceneTransform().map(point));
}

} // namespace brisvane
