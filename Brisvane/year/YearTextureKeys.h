#pragma once

#include "core/BrisvaneAppearance.h"

#include <optional>
#include <string>
#include <string_view>

namespace brisvane {

// The year scene's sprites and emitters name their textures by key; the drawing item paints
// the picture a key asks for (year/textures) and keeps it while the key is in use.
//
//   "spark"                        the shared spark
//   "meteor-streak"                the shared meteor streak
//   "soft-flare"                   the shared soft flare
//   "celestial/sun/<d>"            the Sun, a disc <d> points across (the tint plays no part)
//   "celestial/new-moon/<d>"       a new moon (the tint plays no part)
//   "celestial/full-moon/<hue>/<d>" a full moon in a tint (fullMoonHue::toString)
//
// <d> is the diameter in the shortest text that reads back as the same number ("25", "26.75").
namespace yearTextureKey {
inline constexpr std::string_view spark = "spark";
inline constexpr std::string_view meteorStreak = "meteor-streak";
inline constexpr std::string_view softFlare = "soft-flare";
// The key of celestialTexture(fullMoon, diameter, isSun, hue).
std::string celestial(bool fullMoon, double diameter, bool isSun, BrisvaneFullMoonHue hue);
} // namespace yearTextureKey

// The celestialTexture arguments a key stands for.
struct YearCelestialRequest
{
    bool fullMoon = false;
    double diameter = 0;
    bool isSun = false;
    BrisvaneFullMoonHue hue = BrisvaneFullMoonHue::defaultHue;
    bool operator==(const YearCelestialRequest &) const = default;
};
// None for a shared texture's key or a key that is not well formed.
std::optional<YearCelestialRequest> celestialRequest(std::string_view key);

// A celestial texture is the disc and a margin of 0.7 × its diameter on every side.
inline constexpr double kCelestialSidePerDiameter = 2.4;

} // namespace brisvane
