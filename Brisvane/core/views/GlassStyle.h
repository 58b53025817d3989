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

// What is drawn behind the content: a backdrop blur under a thin translucent fill, in the
// style's shape. This desktop has no system glass, so every surface wears the ultra-thin
// material; variant, tint and interactivity change nothing.
struct GlassSurface
{
    GlassShape shape;
    QColor fill;
    double backdropBlurRadius = 0;
    bool operator==(const GlassSurface &) const = default;
};

inline GlassSurface ultraThinMaterial(const GlassShape &shape, BrisvaneColorScheme scheme)
{
    const QColor fill = scheme == BrisvaneColorScheme::dark ? QColor::fromRgbF(0.11f, 0.11f, 0.12f, 0.42f)
                                                            : QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.34f);
    return {shape, fill, 24};
}

inline GlassSurface liquidGlass(const GlassStyle &style, BrisvaneColorScheme scheme)
{
    return ultraThinMaterial(style.shape, scheme);
}

} // namespace brisvane
