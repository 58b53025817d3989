/*
 * Builds the Sun's nodes in the world, from halo and rays to lens flare, disc and sparks, and
 * works out its hit target. The parts share one group at the origin and carry the centre in their
 * own paths or positions, so moving the group moves them together; live sparks belong to the world
 * instead. sunHitTarget finds the disc again by its node names and the radius stored on it, so
 * names and radius must stay as addSun sets them.
 */
#include "year/YearSunLayer.h"

#include "platform/scene/ParticleEmitter.h"
#include "year/YearNodeBuilders.h"
#include "year/YearSystemColours.h"
#include "year/YearTextureKeys.h"

#include <cmath>
#include <numbers>

namespace brisvane {

namespace {

constexpr double kHaloRadius = 47;
constexpr double kRayInner = 22;
constexpr double kRayLong = 43;
constexpr double kRayShort = 34;
constexpr double kFlareRingRadius = 34;
constexpr double kGlowBlend = 0.85;

} // namespace

YearSunRay sunRay(int index, ScenePoint centre)
{
    // The count is made a double because integer division would give 0 for each index from 0 to 35
    // and lay the whole crown on one line.
    const double angle = index / double(kSunRayCount) * 2 * std::numbers::pi;
    const double outer = index % 2 == 0 ? kRayLong : kRayShort;
    const double dx = std::cos(angle);
    const double dy = std::sin(angle);
    return {{centre.x + dx * kRayInner, centre.y + dy * kRayInner}, {centre.x + dx * outer, centre.y + dy * outer}};
}

// One shared table, built on the first call. The pulse times rise in steps of 0.34 seconds, so the
// glows drift out of step with one another.
const std::array<YearFlareGlow, 5> &flareGlows()
{
    // Reflections on a line through the Sun, as in a lens; each pulses a little slower.
    static const std::array<YearFlareGlow, 5> glows{{
        {{0, 0}, 118, 0.38, yearColours::yellow, 2.4},
        {{48, -34}, 34, 0.22, yearColours::orange, 2.74},
        {{82, -57}, 18, 0.16, SceneColour::white(), 3.08},
        {{-58, 41}, 25, 0.14, yearColours::teal, 3.42},
        {{-96, 68}, 13, 0.12, yearColours::blue, 3.76},
    }};
    return glows;
}

YearHitTarget addSun(SceneNode &world, const YearLayerContext &context)
{
    const ScenePoint c = context.centre();
    SceneNode *group = world.addChild(yearNodes::groupNode({0, 0}, 10));
    group->name = "sun-parallax";
    // The camera's parallax moves it, with or without motion.
    group->movedByOwner = true;

    auto *halo = group->addChild(yearNodes::circleShape(kHaloRadius, c));
    halo->fillColour = {1, 0.78, 0.18, 0.1};
    halo->strokeColour = SceneColour::white(0.14);
    halo->glowWidth = 24;

    for (int i = 0; i < kSunRayCount; ++i) {
        const YearSunRay ray = sunRay(i, c);
        auto *shape = group->addChild(std::make_shared<SceneShapeNode>(ScenePath::polyline({ray.from, ray.to})));
        shape->strokeColour = SceneColour::white(0.25);
        shape->lineWidth = 0.8;
    }

    addLensFlare(c, *group, context.reduceMotion);

    // The sprite is wider than the disc it shows: 105.6 points for a diameter of 44. The hit
    // radius of 22 follows the disc, so the margin around it does not count as the Sun.
    const double side = kSunDiscDiameter * kCelestialSidePerDiameter;
    auto *disc = group->addChild(std::make_shared<SceneSpriteNode>(
        yearTextureKey::celestial(true, kSunDiscDiameter, true, context.fullMoonHue), SceneSize{side, side}));
    disc->position = c;
    disc->name = "sun";
    // sunHitTarget reads this number back and reports no Sun when it is absent.
    disc->userData["hitRadius"] = kSunHitRadius;
    disc->blendMode = SceneBlendMode::Add;
    disc->zPosition = 12;

    if (!context.reduceMotion) {
        halo->run(yearNodes::scalePulse(1.08, 0.96, 1.8), "breathe");
        addSunParticles(c, *group, world);
    }
    return YearHitTarget::sun(QPointF(c.x, c.y), kSunHitRadius);
}

void addLensFlare(ScenePoint c, SceneNode &parent, bool reduceMotion)
{
    SceneNode *flare = parent.addChild(yearNodes::groupNode({0, 0}, 11));
    flare->name = "sun-lens-flare";
    for (const YearFlareGlow &glow : flareGlows()) {
        auto *sprite = flare->addChild(
            std::make_shared<SceneSpriteNode>(std::string(yearTextureKey::softFlare), SceneSize{glow.size, glow.size}));
        sprite->position = {c.x + glow.offset.x, c.y + glow.offset.y};
        sprite->alpha = glow.alpha;
        sprite->colour = glow.tint;
        sprite->colourBlendFactor = kGlowBlend;
        sprite->blendMode = SceneBlendMode::Add;
        // A still glow keeps the alpha set above and its natural size.
        if (reduceMotion)
            continue;
        const double t = glow.pulseSeconds;
        // The large yellow glow dims from 0.38 to about 0.26 while shrinking to 0.92, then
        // brightens to 0.38 while growing to 1.05, each half in 2.4 seconds. Both halves name
        // absolute targets, so repeats do not add up.
        sprite->run(SceneAction::repeatForever(SceneAction::sequence({
            SceneAction::group({SceneAction::fadeAlphaTo(glow.alpha * 0.68, t), SceneAction::scaleTo(0.92, t)}),
            SceneAction::group({SceneAction::fadeAlphaTo(glow.alpha, t), SceneAction::scaleTo(1.05, t)}),
        })));
    }

    // The ring is a child of the parent, not of the flare group, so its z of 10 counts beside the
    // group's 11 and keeps it beneath the glows.
    auto *ring = parent.addChild(yearNodes::circleShape(kFlareRingRadius, c));
    ring->strokeColour = SceneColour::white(0.24);
    ring->lineWidth = 0.7;
    ring->glowWidth = 9;
    ring->zPosition = 10;
}

void addSunParticles(ScenePoint c, SceneNode &parent, SceneNode &world)
{
    auto emitter = std::make_shared<ParticleEmitter>();
    emitter->position = c;
    emitter->particleTexture = std::string(yearTextureKey::spark);
    emitter->particleBirthRate = 5;
    emitter->particleLifetime = 2.6;
    emitter->particleLifetimeRange = 1;
    emitter->particleSpeed = 16;
    emitter->particleSpeedRange = 9;
    // A range of a full turn sends sparks out in all directions, so no emission angle is set.
    emitter->emissionAngleRange = 2 * std::numbers::pi;
    emitter->particleAlpha = 0.42;
    emitter->particleAlphaSpeed = -0.18;
    emitter->particleScale = 0.035;
    emitter->particleScaleRange = 0.02;
    emitter->particleColour = yearColours::yellow;
    emitter->particleColourBlendFactor = 1;
    // Sparks stay where they were born when the Sun group moves for parallax.
    emitter->targetNode = world.weak_from_this();
    parent.addChild(std::move(emitter));
}

std::optional<YearHitTarget> sunHitTarget(const SceneNode &world)
{
    const SceneNode *sun = world.childNode("sun-parallax/sun");
    // A null radius stands for a missing node as well as a missing number, so the check below also
    // guards the use of sun after it.
    const double *radius = sun ? sun->userNumber("hitRadius") : nullptr;
    if (!radius)
        return std::nullopt;
    // Converting through the parents brings in the group's shift: a disc at (200, 200) in a group
    // moved by (5, -3) is hit at (205, 197).
    const ScenePoint centre = SceneNode::convert({0, 0}, *sun, world);
    return YearHitTarget::sun(QPointF(centre.x, centre.y), *radius);
}

} // namespace brisvane
