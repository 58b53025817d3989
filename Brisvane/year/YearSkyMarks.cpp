/*
 * Builds the node trees that mark a meteor shower and a comet, each a named group placed at its
 * point and handed to the caller without a parent. The direction between that point and the one
 * passed with it sets the angle of streaks, tail and particles. Reduced motion leaves early, with
 * still streaks for the shower and an unmoving tail, glow and nucleus for the comet.
 */
#include "year/YearSkyMarks.h"

#include "platform/scene/ParticleEmitter.h"
#include "year/YearNodeBuilders.h"
#include "year/YearSystemColours.h"
#include "year/YearTextureKeys.h"

#include <algorithm>
#include <cmath>

namespace brisvane {

namespace {

// meteorShowerNode divides by this to get back the orbit's radius, which holds for a point pushed
// out by the same factor as outsideOrbitPoint's default, 1.22. Change the two together.
constexpr double kShowerFactor = 1.22;
// A meteor crosses this share of the orbit's radius in its lifetime.
constexpr double kMeteorReach = 0.44;
constexpr double kMeteorLifetime = 2.3;
constexpr double kTailLength = 58;
constexpr double kTailHalfWidth = 12;
constexpr double kSway = 7;

std::shared_ptr<SceneNode> markNode(const QString &eventID, ScenePoint at, double z)
{
    auto node = yearNodes::groupNode(at, z);
    node->name = "event:" + eventID.toStdString();
    return node;
}

} // namespace

ScenePoint outsideOrbitPoint(ScenePoint p, ScenePoint c, double factor)
{
    // A point 100 to the right of c lands 122 to the right with factor 1.22; a factor of 1 leaves
    // it in place.
    return {c.x + (p.x - c.x) * factor, c.y + (p.y - c.y) * factor};
}

std::shared_ptr<SceneNode> meteorShowerNode(const QString &eventID, ScenePoint q, ScenePoint t, bool reduceMotion,
                                            SceneNode &world)
{
    auto node = markNode(eventID, q, 13);
    const double angle = std::atan2(t.y - q.y, t.x - q.x);
    if (reduceMotion) {
        for (const int k : {-1, 0, 1}) {
            auto *streak =
                node->addChild(std::make_shared<SceneSpriteNode>(std::string(yearTextureKey::meteorStreak), SceneSize{18, 2}));
            // Puts the streaks at (-6, 4), (0, 0) and (6, -4) in the group's own coordinates.
            // These offsets do not turn with the angle; the rotation below turns each streak about
            // itself.
            streak->position = {6.0 * k, -4.0 * k};
            streak->rotation = angle;
            streak->alpha = 0.48;
            streak->blendMode = SceneBlendMode::Add;
        }
        return node;
    }
    auto emitter = std::make_shared<ParticleEmitter>();
    emitter->particleTexture = std::string(yearTextureKey::meteorStreak);
    emitter->particleBirthRate = 0.7;
    emitter->particleLifetime = kMeteorLifetime;
    emitter->particleLifetimeRange = 0.25;
    const double orbitRadius = std::hypot(t.x - q.x, t.y - q.y) / kShowerFactor;
    // With q 244 points from t, the orbit's radius is 200 and the speed 200 × 0.44 / 2.3, about 38
    // points per second, so flight scales with the wheel.
    emitter->particleSpeed = orbitRadius * kMeteorReach / kMeteorLifetime;
    emitter->particleSpeedRange = 12;
    emitter->emissionAngle = angle;
    emitter->emissionAngleRange = 0.08;
    // Head first: each streak points along its flight.
    emitter->particleRotation = angle;
    emitter->particleRotationRange = 0.08;
    emitter->particleAlpha = 0.62;
    emitter->particleAlphaSpeed = -0.18;
    emitter->particleScale = 0.85;
    emitter->particleScaleRange = 0.22;
    emitter->particleColour = SceneColour::white();
    emitter->particleColourBlendFactor = 0.55;
    emitter->particlePositionRange = {16, 16};
    // A weak pointer, so an emitter placed somewhere below the world does not keep it alive in an
    // ownership cycle. The world must already be held by a shared pointer, or this one is empty.
    emitter->targetNode = world.weak_from_this();
    node->addChild(std::move(emitter));
    return node;
}

std::shared_ptr<SceneNode> cometNode(const QString &eventID, ScenePoint q, ScenePoint c, bool reduceMotion)
{
    auto node = markNode(eventID, q, 14);
    const double vx = q.x - c.x;
    const double vy = q.y - c.y;
    // The floor keeps the divisions below finite when q and c coincide. The unit vector is then
    // (0, 0), the angle 0, and the tail shrinks to a single point.
    const double length = std::max(0.001, std::hypot(vx, vy));
    const double ux = vx / length;
    const double uy = vy / length;
    const double angle = std::atan2(uy, ux);

    // The tip sits on the nucleus and the wide end points away from c. For a comet straight to the
    // right, (ux, uy) = (1, 0), the far corners are (58, 12) and (58, -12).
    auto *tail = node->addChild(std::make_shared<SceneShapeNode>(ScenePath::polygon({
        {0, 0},
        {kTailLength * ux - kTailHalfWidth * uy, kTailLength * uy + kTailHalfWidth * ux},
        {kTailLength * ux + kTailHalfWidth * uy, kTailLength * uy - kTailHalfWidth * ux},
    })));
    tail->fillColour = {0.72, 0.9, 1, 0.08};
    tail->strokeColour = SceneColour::clear();
    tail->glowWidth = 8;

    auto *glow = node->addChild(std::make_shared<SceneSpriteNode>(std::string(yearTextureKey::softFlare), SceneSize{34, 34}));
    glow->alpha = 0.62;
    glow->colour = yearColours::teal;
    glow->colourBlendFactor = 0.7;
    glow->blendMode = SceneBlendMode::Add;

    auto *nucleus = node->addChild(yearNodes::circleShape(3.8, {0, 0}));
    nucleus->fillColour = SceneColour::white();
    nucleus->strokeColour = yearColours::withAlpha(yearColours::teal, 0.8);
    nucleus->lineWidth = 1;
    nucleus->glowWidth = 7;

    if (reduceMotion)
        return node;

    // No target node: the sparks travel with the comet as it sways.
    auto emitter = std::make_shared<ParticleEmitter>();
    emitter->particleTexture = std::string(yearTextureKey::spark);
    emitter->particleBirthRate = 8;
    emitter->particleLifetime = 1.4;
    emitter->particleLifetimeRange = 0.4;
    emitter->particleSpeed = 26;
    emitter->particleSpeedRange = 12;
    emitter->emissionAngle = angle;
    emitter->emissionAngleRange = 0.22;
    emitter->particleAlpha = 0.48;
    emitter->particleAlphaSpeed = -0.28;
    emitter->particleScale = 0.035;
    emitter->particleScaleRange = 0.02;
    emitter->particleColour = yearColours::teal;
    emitter->particleColourBlendFactor = 1;
    node->addChild(std::move(emitter));

    // The two moves are equal and opposite along the perpendicular (-uy, ux), so the comet is back
    // at its point after 5.6 seconds and does not wander as the loop repeats.
    node->run(SceneAction::repeatForever(SceneAction::sequence({
        SceneAction::moveBy(-kSway * uy, kSway * ux, 2.8),
        SceneAction::moveBy(kSway * uy, -kSway * ux, 2.8),
    })));
    glow->run(yearNodes::scalePulse(1.15, 0.92, 1.3));
    return node;
}

} // namespace brisvane
