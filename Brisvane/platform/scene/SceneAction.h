#pragma once

#include "platform/scene/SceneValues.h"

#include <functional>
#include <memory>
#include <vector>

namespace brisvane {

class SceneNode;

// A description of a change over time, run on a node (SceneNode::run). Descriptions are
// immutable values that share their parts; every run keeps its own progress. All timing
// is linear. Durations are seconds.
class SceneAction
{
public:
    enum class Kind {
        ScaleTo,
        FadeAlphaTo,
        MoveBy,
        MoveTo,
        Colourise, // sprites only
        Wait,
        Custom,
        Sequence,
        Group,
        Repeat,
        RepeatForever,
    };
    // Called on every step with the time since the action began, 0 to its duration.
    using Block = std::function<void(SceneNode &node, double elapsed)>;

    static SceneAction scaleTo(double scale, double duration);
    static SceneAction fadeAlphaTo(double alpha, double duration);
    static SceneAction fadeIn(double duration) { return fadeAlphaTo(1, duration); }
    static SceneAction fadeOut(double duration) { return fadeAlphaTo(0, duration); }
    static SceneAction moveBy(double dx, double dy, double duration);
    static SceneAction moveTo(ScenePoint point, double duration);
    static SceneAction colourise(SceneColour colour, double blendFactor, double duration);
    static SceneAction wait(double duration);
    static SceneAction custom(double duration, Block block);
    static SceneAction sequence(std::vector<SceneAction> actions);
    static SceneAction group(std::vector<SceneAction> actions);
    static SceneAction repeat(SceneAction action, int count);
    static SceneAction repeatForever(SceneAction action);

    Kind kind() const { return m_data->kind; }
    // Infinite for a repeat forever (and anything holding one).
    double duration() const { return m_data->duration; }
    // The target: scale, alpha or blend factor in x; a point or offset in x and y.
    double x() const { return m_data->x; }
    double y() const { return m_data->y; }
    SceneColour colour() const { return m_data->colour; }
    const Block &block() const { return m_data->block; }
    const std::vector<SceneAction> &actions() const { return m_data->actions; }
    int count() const { return m_data->count; }

private:
    struct Data
    {
        Kind kind = Kind::Wait;
        double duration = 0;
        double x = 0;
        double y = 0;
        SceneColour colour{};
        Block block{};
        std::vector<SceneAction> actions{};
        int count = 0;
    };

    explicit SceneAction(Data data);

    std::shared_ptr<const Data> m_data;
};

} // namespace brisvane
