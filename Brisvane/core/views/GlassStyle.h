#pragma once

#include "core/BrisvaneAppearance.h"

#include <QColor>
#include <optional>

namespace brisvane {

// The kind of glass a floating surface asks for.
enum class GlassVariant { regular, clear };

// The outline of a glass surface: a rectangle with rounded corners (radius 0 for square
// corners), or a capsule whose ends are half circles.
struct GlassShape
{
    double cornerRadius = 0;
    bool capsule = false;
    bool operator==(const GlassShape &) const = default;
};

// What a view asks for when it floats over glass.
struct GlassStyle
{
    GlassShape shape;
    std::optional<QColor> tint;
    bool interactive = false;
    GlassVariant variant = GlassVariant::regular;
    bool operator==(const GlassStyle &) const = default;
};

// What is drawn behind the content: a fill over a backdrop blur, in the style's shape. This
// desktop has no system glass, so every surface wears the ultra-thin material; variant, tint
// and interactivity change nothing.
struct GlassSurface
{
    GlassShape shape;
    QColor fill;
    double backdropBlurRadius = 0;
    bool operator==(const GlassSurface &) const = default;
};

// The views draw no backdrop blur, and without one even a few per cent of what lies behind
// reads through: a busy week's titles show on a light panel. The material is the window's
// colour, opaque.
inline GlassSurface ultraThinMaterial(const GlassShape &shape, BrisvaneColorScheme scheme)
{
    return {shape, calendarTheme::background(scheme), 24};
}

inline GlassSurface liquidGlass(const GlassStyle &style, BrisvaneColorScheme scheme)
{
    return ultraThinMaterial(style.shape, scheme);
}

} // namespace brisvane
