#pragma once

#include "platform/scene/SceneValues.h"

namespace brisvane::yearColours {

// The desktop's nearest to the named system colours the year scene tints with, as their light
// appearance defines them (the textures use the same yellow, orange and blue).
inline constexpr SceneColour yellow{1, 204 / 255.0, 0, 1};
inline constexpr SceneColour orange{1, 149 / 255.0, 0, 1};
inline constexpr SceneColour blue{0, 122 / 255.0, 1, 1};
inline constexpr SceneColour teal{48 / 255.0, 176 / 255.0, 199 / 255.0, 1};

constexpr SceneColour withAlpha(SceneColour colour, double alpha)
{
    colour.alpha = alpha;
    return colour;
}

} // namespace brisvane::yearColours
