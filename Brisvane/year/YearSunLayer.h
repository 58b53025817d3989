#pragma once

#include "platform/scene/SceneValues.h"
#include "year/YearHitTest.h"
#include "year/YearLayerContext.h"

#include <array>

namespace brisvane {

class SceneNode;

// The Sun at the wheel's centre, built into the scene's world node:
//
//   "sun-parallax" (z 10; the scene moves it against the camera's pan)
//     halo: circle of radius 47 at the centre, breathing under the action key "breathe"
//     36 rays
//     "sun-lens-flare" (z 11): five "soft-flare" sprites, each pulsing
//     flare ring (z 10)
//     "sun" (z 12): the "celestial/sun/44" sprite, 105.6 points square, user data "hitRadius" 22
//     spark emitter ("spark"), its sparks left in the world node
//
// Under reduced motion nothing gets an action and there is no emitter.
// Returns the Sun's hit target at the centre, before any parallax.
YearHitTarget addSun(SceneNode &world, const YearLayerContext &context);

// The "sun-lens-flare" group and the flare ring around `centre`, both added to `parent`.
void addLensFlare(ScenePoint centre, SceneNode &parent, bool reduceMotion);

// The Sun's spark emitter at `centre`, added to `parent`; its sparks are born into `world`.
void addSunParticles(ScenePoint centre, SceneNode &parent, SceneNode &world);

// The Sun's hit target as the world's nodes now stand, parallax included; none without a Sun.
std::optional<YearHitTarget> sunHitTarget(const SceneNode &world);

// One ray of the crown: from 22 points out to 43 (even index) or 34 (odd), at index × 10°.
struct YearSunRay
{
    ScenePoint from;
    ScenePoint to;
};
inline constexpr int kSunRayCount = 36;
YearSunRay sunRay(int index, ScenePoint centre);

// One glow of the lens flare: where it sits from the Sun, how big, how bright, its tint, and
// how long each half of its pulse takes.
struct YearFlareGlow
{
    ScenePoint offset;
    double size = 0;
    double alpha = 0;
    SceneColour tint;
    double pulseSeconds = 0;
};
const std::array<YearFlareGlow, 5> &flareGlows();

inline constexpr double kSunDiscDiameter = 44;
inline constexpr double kSunHitRadius = 22;

} // namespace brisvane
