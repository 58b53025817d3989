#pragma once

#include "core/BrisvaneAppearance.h"

#include <QColor>
#include <optional>

namespace brisvane {

// The kind of glass a floating surface asks for.
enum class MacGlassVariant { regular, clear };

// The outline of a glass surface: a rectangle with rounded corners (radius 0 for square
// corners), or a capsule whose ends are half circles.
struct MacGlassShape
{
    double cornerRadius = 0;
    bool capsule = false;
    bool operator==(const MacGlassShape &) const = default;
};

// What a view asks for when it floats over glass.
struct MacLiquidGlassStyle
{
    MacGlassShape shape;
    std::optional<QColor> tint;
    bool interactive = false;
    MacGlassVariant variant = MacGlassVariant::regular;
    bool operator==(const MacLiquidGlassStyle &) const = default;
};

// What is drawn behind the content: a backdrop blur under a thin translucent fill, in the
// style's shape. This desktop has no system glass, so every surface wears the ultra-thin
// material; variant, tint and interactivity change nothing.
struct MacGlassSurface
{
    MacGlassShape shape;
    QColor fill;
    double backdropBlurRadius = 0;
    bool operator==(const MacGlassSurface &) const = default;
};

inline MacGlassSurface macUltraThinMaterial(const MacGlassShape &shape, BrisvaneColorScheme scheme)
{
    const QColor fill = scheme == BrisvaneColorScheme::dark ? QColor::fromRgbF(0.11f, 0.11f, 0.12f, 0.42f)
                                                            : QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.34f);
    return {shape, fill, 24};
}

inline MacGlassSurface macLiquidGlass(const MacLiquidGlassStyle &style, BrisvaneColorScheme scheme)
{
    return macUltraThinMaterial(style.shape, scheme);
}

} // namespace brisvane
