#pragma once

#include "platform/scene/SceneTransform.h"
#include "platform/scene/SceneValues.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brisvane {

class SceneAction;
class SceneActionRun;

using SceneValue = std::variant<double, std::string>;
using SceneUserData = std::map<std::string, SceneValue, std::less<>>;

// One node of the retained scene: a group by itself, the base of the drawn kinds.
// Coordinates are y-up; a child's position, scale and rotation are in its parent's space.
// Nodes are owned by their parent through shared pointers, so a tick can keep a node
// alive while its own action removes it.
class SceneNode : public std::enable_shared_from_this<SceneNode>
{
public:
    enum class Kind { Group, Shape, Sprite, Label, Emitter };

    SceneNode();
    virtual ~SceneNode();
    SceneNode(const SceneNode &) = delete;
    SceneNode &operator=(const SceneNode &) = delete;

    Kind kind() const { return m_kind; }

    std::string name;
    // Relative to the parent; the drawn z is the sum along the path from the root.
    double zPosition = 0;
    ScenePoint position;
    double xScale = 1;
    double yScale = 1;
    double rotation = 0; // radians, counter-clockwise
    double alpha = 1; // multiplies down the tree
    bool hidden = false; // hides the whole subtree
    // Its owner moves it between frames without actions, so pictures cached of the nodes that
    // cannot move must leave its subtree out.
    bool movedByOwner = false;
    SceneUserData userData;

    void setScale(double scale) { xScale = yScale = scale; }
    // A user-data entry of one kind, or null when absent or of another kind.
    const double *userNumber(std::string_view key) const;
    const std::string *userText(std::string_view key) const;

    // Tree. Adding a node that has a parent moves it; adding an ancestor (or the node
    // itself) does nothing.
    template <class T>
    T *addChild(std::shared_ptr<T> child)
    {
        T *raw = child.get();
        adopt(std::move(child));
        return raw;
    }
    SceneNode *parent() const { return m_parent; }
    const std::vector<std::shared_ptr<SceneNode>> &children() const { return m_children; }
    // A direct child by name, or a path of names separated by "/" ("sun-parallax/sun").
    SceneNode *childNode(std::string_view path) const;
    void removeFromParent();
    void removeAllChildren();

    // Actions. A non-empty key replaces the action running under that key.
    void run(const SceneAction &action, std::string key = {});
    void removeAction(std::string_view key);
    void removeAllActions();
    bool hasActions() const;
    bool hasAction(std::string_view key) const;
    // Steps every running action by dt seconds; finished actions are dropped.
    void runActions(double dt);

    // Node space to the root's space (the scene's coordinates); the root's own position,
    // scale and rotation play no part, as a scene's do not.
    SceneTransform localTransform() const;
    SceneTransform sceneTransform() const;
    // A point of from's space in to's space; both must be in one tree.
    static ScenePoint convert(ScenePoint point, const SceneNode &from, const SceneNode &to);

protected:
    explicit SceneNode(Kind kind);

private:
    struct RunningAction;

    void adopt(std::shared_ptr<SceneNode> child);
    void compactActions();

    Kind m_kind = Kind::Group;
    SceneNode *m_parent = nullptr;
    std::vector<std::shared_ptr<SceneNode>> m_children;
    std::vector<RunningAction> m_actions;
    std::vector<RunningAction> m_startedWhileRunning;
    bool m_runningActions = false;
};

// The node as its kind, or null.
template <class T>
T *nodeAs(SceneNode *node)
{
    return node && node->kind() == T::nodeKind ? static_cast<T *>(node) : nullptr;
}

template <class T>
const T *nodeAs(const SceneNode *node)
{
    return node && node->kind() == T::nodeKind ? static_cast<const T *>(node) : nullptr;
}

} // namespace brisvane
