/*
 * Plays one action on one node, step by step. Timed actions turn their elapsed time into a
 * fraction from 0 to 1 and write the node's values from it; composite ones keep child runs in
 * m_parts and hand the step down to them. Every advance returns the time it did not use, and the
 * parent passes that on, so a tree of actions keeps exact time whatever the step length.
 */
#include "platform/scene/SceneActionRun.h"

#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneNodeKinds.h"

#include <algorithm>

namespace brisvane {

namespace {

double lerp(double from, double to, double t) { return from + (to - from) * t; }

} // namespace

SceneActionRun::SceneActionRun(SceneAction action)
    : m_action(std::move(action))
{
}

double SceneActionRun::advance(SceneNode &node, double dt)
{
    if (m_finished)
        return dt;
    // Negative and NaN steps become 0. Such a step still begins the action and completes an
    // instant one.
    dt = std::max(0.0, dt);
    if (!m_started)
        begin(node);
    switch (m_action.kind()) {
    case SceneAction::Kind::Sequence: return advanceSequence(node, dt);
    case SceneAction::Kind::Group: return advanceGroup(node, dt);
    case SceneAction::Kind::Repeat:
    case SceneAction::Kind::RepeatForever: return advanceRepeat(node, dt);
    default: return advanceTimed(node, dt);
    }
}

// Start values are read when the action begins, not when it is made, as each repeat
// of a "scale to" starts from wherever the node is then.
void SceneActionRun::begin(SceneNode &node)
{
    m_started = true;
    switch (m_action.kind()) {
    case SceneAction::Kind::ScaleTo: m_from = {node.xScale, node.yScale}; break;
    case SceneAction::Kind::FadeAlphaTo: m_from = {node.alpha, 0}; break;
    case SceneAction::Kind::MoveTo: m_from = node.position; break;
    case SceneAction::Kind::Colourise:
        // On a node that is not a sprite nothing is read or changed, yet the action still takes
        // its full time.
        if (const auto *sprite = nodeAs<SceneSpriteNode>(&node)) {
            m_fromColour = sprite->colour;
            m_fromBlendFactor = sprite->colourBlendFactor;
        }
        break;
    case SceneAction::Kind::Sequence:
    case SceneAction::Kind::Group:
        // The parts are only created here; each reads its start values at its own first step, so a
        // second move sets out from where the first one ended.
        for (const SceneAction &part : m_action.actions())
            m_parts.emplace_back(part);
        break;
    case SceneAction::Kind::Repeat:
    case SceneAction::Kind::RepeatForever: m_parts.emplace_back(m_action.actions().front()); break;
    default: break;
    }
}

double SceneActionRun::advanceTimed(SceneNode &node, double dt)
{
    const double duration = m_action.duration();
    // With a duration of 1, 0.9 elapsed and a step of 0.3, elapsed stops at 1 and 0.2 is left
    // over.
    const double elapsed = std::min(duration, m_elapsed + dt);
    const double leftover = m_elapsed + dt - elapsed;
    // Stored before the values are applied, because a custom block is handed m_elapsed.
    m_elapsed = elapsed;
    // An instant action goes straight to its end, which also avoids dividing by zero.
    applyFraction(node, duration > 0 ? elapsed / duration : 1.0);
    if (elapsed >= duration) {
        m_finished = true;
        return leftover;
    }
    return 0;
}

void SceneActionRun::applyFraction(SceneNode &node, double t)
{
    const SceneAction &a = m_action;
    switch (a.kind()) {
    case SceneAction::Kind::ScaleTo:
        node.xScale = lerp(m_from.x, a.x(), t);
        node.yScale = lerp(m_from.y, a.y(), t);
        break;
    case SceneAction::Kind::FadeAlphaTo: node.alpha = lerp(m_from.x, a.x(), t); break;
    case SceneAction::Kind::MoveTo: node.position = {lerp(m_from.x, a.x(), t), lerp(m_from.y, a.y(), t)}; break;
    // Going from fraction 0.25 to 0.75 of a move by 10 adds 5.
    case SceneAction::Kind::MoveBy:
        // By the step's share only, so that other moves on the node add up.
        node.position.x += a.x() * (t - m_fraction);
        node.position.y += a.y() * (t - m_fraction);
        break;
    case SceneAction::Kind::Colourise:
        if (auto *sprite = nodeAs<SceneSpriteNode>(&node)) {
            const SceneColour to = a.colour();
            sprite->colour = {lerp(m_fromColour.red, to.red, t), lerp(m_fromColour.green, to.green, t),
                              lerp(m_fromColour.blue, to.blue, t), lerp(m_fromColour.alpha, to.alpha, t)};
            sprite->colourBlendFactor = lerp(m_fromBlendFactor, a.x(), t);
        }
        break;
    case SceneAction::Kind::Custom:
        if (a.block())
            a.block()(node, m_elapsed);
        break;
    default: break;
    }
    // Must come after the switch, as MoveBy needs the fraction of the previous step.
    m_fraction = t;
}

// With parts of 0.2 s and 1 s, a step of 0.5 finishes the first and gives the second the remaining
// 0.3. Instant parts that follow run in the same step, even with no time left.
double SceneActionRun::advanceSequence(SceneNode &node, double dt)
{
    while (m_index < m_parts.size()) {
        dt = m_parts[m_index].advance(node, dt);
        if (!m_parts[m_index].finished())
            return 0;
        ++m_index;
    }
    m_finished = true;
    return dt;
}

double SceneActionRun::advanceGroup(SceneNode &node, double dt)
{
    // The part that ends last leaves the least time, so the smallest leftover is the group's own:
    // parts of 0.2 s and 0.4 s in a step of 0.5 leave 0.1. An empty group returns the whole step.
    double leftover = dt;
    bool all = true;
    for (SceneActionRun &part : m_parts) {
        if (part.finished())
            continue;
        leftover = std::min(leftover, part.advance(node, dt));
        all = all && part.finished();
    }
    if (!all)
        return 0;
    m_finished = true;
    return leftover;
}

double SceneActionRun::advanceRepeat(SceneNode &node, double dt)
{
    const bool repeatsForever = m_action.kind() == SceneAction::Kind::RepeatForever;
    const auto count = static_cast<std::size_t>(m_action.count());
    // An instant body repeated forever runs once per step rather than without end.
    const bool instantBody = !(m_action.actions().front().duration() > 0);
    // One step can hold several rounds: a 0.2 s body in a step of 0.5 completes two and is 0.1 s
    // into the third. A count of 0 finishes at once and returns the whole step.
    while (repeatsForever || m_index < count) {
        dt = m_parts.front().advance(node, dt);
        if (!m_parts.front().finished())
            return 0;
        ++m_index;
        // A fresh run for each round, so that the body reads its start values again.
        m_parts.front() = SceneActionRun(m_action.actions().front());
        if (repeatsForever && instantBody)
            return 0;
    }
    m_finished = true;
    return dt;
}

} // namespace brisvane
