/*
 * Builds the action descriptions. Each factory fills one Data, which copies of the action then
 * share as const, so a description can be reused and nested freely. Composite durations are worked
 * out here from the finished parts, so an endless part makes the sequence or group around it
 * endless as well.
 */
#include "platform/scene/SceneAction.h"

#include <algorithm>
#include <limits>

namespace brisvane {

namespace {

// Negative or NaN durations count as instant.
double validDuration(double duration) { return duration > 0 ? duration : 0; }

} // namespace

SceneAction::SceneAction(Data data)
    : m_data(std::make_shared<const Data>(std::move(data)))
{
}

SceneAction SceneAction::scaleTo(double scale, double duration)
{
    // Both axes get the same target, as the run interpolates x and y separately.
    return SceneAction({.kind = Kind::ScaleTo, .duration = validDuration(duration), .x = scale, .y = scale});
}

SceneAction SceneAction::fadeAlphaTo(double alpha, double duration)
{
    return SceneAction({.kind = Kind::FadeAlphaTo, .duration = validDuration(duration), .x = alpha});
}

SceneAction SceneAction::moveBy(double dx, double dy, double duration)
{
    return SceneAction({.kind = Kind::MoveBy, .duration = validDuration(duration), .x = dx, .y = dy});
}

SceneAction SceneAction::moveTo(ScenePoint point, double duration)
{
    return SceneAction({.kind = Kind::MoveTo, .duration = validDuration(duration), .x = point.x, .y = point.y});
}

SceneAction SceneAction::colourise(SceneColour colour, double blendFactor, double duration)
{
    return SceneAction({.kind = Kind::Colourise, .duration = validDuration(duration), .x = blendFactor, .colour = colour});
}

SceneAction SceneAction::wait(double duration) { return SceneAction({.kind = Kind::Wait, .duration = validDuration(duration)}); }

// Copies of the action share one block, so state captured inside it is shared between runs as
// well.
SceneAction SceneAction::custom(double duration, Block block)
{
    return SceneAction({.kind = Kind::Custom, .duration = validDuration(duration), .block = std::move(block)});
}

SceneAction SceneAction::sequence(std::vector<SceneAction> actions)
{
    // Parts of 1 s and 0.5 s give 1.5 s; an empty list gives 0.
    double total = 0;
    for (const SceneAction &a : actions)
        total += a.duration();
    return SceneAction({.kind = Kind::Sequence, .duration = total, .actions = std::move(actions)});
}

SceneAction SceneAction::group(std::vector<SceneAction> actions)
{
    // A group lasts as long as its longest part.
    double longest = 0;
    for (const SceneAction &a : actions)
        longest = std::max(longest, a.duration());
    return SceneAction({.kind = Kind::Group, .duration = longest, .actions = std::move(actions)});
}

SceneAction SceneAction::repeat(SceneAction action, int count)
{
    // A negative count means no rounds. Zero is handled apart because an endless body would
    // otherwise give infinity times 0, which is NaN.
    count = std::max(0, count);
    const double total = count == 0 ? 0 : action.duration() * count;
    return SceneAction({.kind = Kind::Repeat, .duration = total, .actions = {std::move(action)}, .count = count});
}

SceneAction SceneAction::repeatForever(SceneAction action)
{
    // The count stays 0 here; the kind is what marks the action as endless.
    return SceneAction(
        {.kind = Kind::RepeatForever, .duration = std::numeric_limits<double>::infinity(), .actions = {std::move(action)}});
}

} // namespace brisvane
