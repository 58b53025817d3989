#pragma once

#include "platform/scene/SceneAction.h"
#include "platform/scene/SceneValues.h"

#include <vector>

namespace brisvane {

class SceneNode;

// The progress of one action on one node. Time left over when a part finishes flows into
// the next part within the same step, so timing does not drift with the frame rate.
class SceneActionRun
{
public:
    explicit SceneActionRun(SceneAction action);

    // Steps by dt seconds; returns the part of dt left over after the action finished
    // (0 while it still runs).
    double advance(SceneNode &node, double dt);
    bool finished() const { return m_finished; }

private:
    void begin(SceneNode &node);
    void applyFraction(SceneNode &node, double fraction);
    double advanceTimed(SceneNode &node, double dt);
    double advanceSequence(SceneNode &node, double dt);
    double advanceGroup(SceneNode &node, double dt);
    double advanceRepeat(SceneNode &node, double dt);

    SceneAction m_action;
    bool m_started = false;
    bool m_finished = false;
    double m_elapsed = 0;
    double m_fraction = 0; // of a timed action, at the last step
    ScenePoint m_from; // scale (x, y), alpha (x) or position at the start
    SceneColour m_fromColour;
    double m_fromBlendFactor = 0;
    std::size_t m_index = 0; // sequence part, or repeat iteration
    std::vector<SceneActionRun> m_parts;
};

} // namespace brisvane
