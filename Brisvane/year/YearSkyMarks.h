#pragma once

#include "platform/scene/SceneValues.h"

#include <QString>
#include <memory>

namespace brisvane {

class SceneNode;

// c + (p − c) × factor: a point pushed out from the wheel's centre c along its own direction.
ScenePoint outsideOrbitPoint(ScenePoint p, ScenePoint centre, double factor = 1.22);

// A meteor shower's mark at `at`, named "event:<id>" at z 13: an emitter of "meteor-streak"
// particles flying toward `toward` (the Sun) whose streaks are left in `world`, or, under
// reduced motion, three still streaks 18 × 2 points. Not yet added to any parent.
std::shared_ptr<SceneNode> meteorShowerNode(const QString &eventID, ScenePoint at, ScenePoint toward, bool reduceMotion,
                                            SceneNode &world);

// A comet's mark at `at`, named "event:<id>" at z 14: a tail 58 points long pointing away from
// `awayFrom`, a "soft-flare" head glow 34 points across and a nucleus of radius 3.8; unless
// motion is reduced also "spark" particles trailing it, a sideways sway and a pulsing glow.
// Not yet added to any parent.
std::shared_ptr<SceneNode> cometNode(const QString &eventID, ScenePoint at, ScenePoint awayFrom, bool reduceMotion);

} // namespace brisvane
