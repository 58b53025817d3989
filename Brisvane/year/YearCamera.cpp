/*
 * Holds the clamped zoom and the pan offset, and turns them into node positions and line widths.
 * Every change of the camera goes through set(), which clamps the scale. Screen lengths are
 * divided by divisor() to become world lengths, and vertical offsets change sign because the
 * screen's y runs down and the scene's runs up.
 */
#include "year/YearCamera.h"

#include "year/YearWheelLayout.h"

#include <algorithm>
#include <array>

namespace brisvane {

namespace {

constexpr double kSunParallax = 0.08;

double clampedScale(double scale) { return std::min(YearCamera::maxScale, std::max(YearCamera::minScale, scale)); }

struct StrokeFamily
{
    YearStroke stroke;
    const char *name;
    double width;
};

// Rows must follow the order of YearStroke, since family() uses the enum value as index.
constexpr std::array<StrokeFamily, 4> kStrokes{{
    {YearStroke::orbitLine, "orbit-line", 0.9},
    {YearStroke::orbitTickDay, "orbit-tick-day", 0.45},
    {YearStroke::orbitTickWeek, "orbit-tick-week", 0.8},
    {YearStroke::seasonBeam, "season-beam", 0.7},
}};

const StrokeFamily &family(YearStroke stroke) { return kStrokes.at(static_cast<std::size_t>(stroke)); }

} // namespace

YearCamera::YearCamera(double scale, QSizeF offset) { set(scale, offset); }

double YearCamera::divisor() const { return std::max(0.01, m_scale); }

void YearCamera::set(double scale, QSizeF offset)
{
    // std::max(min, NaN) keeps min, so a NaN factor cannot poison the camera.
    m_scale = clampedScale(scale);
    m_offset = offset;
}

void YearCamera::pan(QSizeF delta) { set(m_scale, m_offset + delta); }

void YearCamera::zoom(double factor, QPointF anchor, QSizeF viewport)
{
    // Clamped before the offset is worked out, so the anchor holds at the limits: scale 4 with
    // factor 2 gives 4.5, not 8.
    const double next = clampedScale(m_scale * factor);
    set(next, YearWheelLayout::anchoredOffset(anchor, viewport, m_scale, next, m_offset));
}

QPointF YearCamera::nodePosition(QSizeF sceneSize) const
{
    const double s = divisor();
    // The camera moves against the pan: with width 800, offset 100 and scale 2, x is 400 - 50 =
    // 350.
    return {sceneSize.width() / 2 - m_offset.width() / s, sceneSize.height() / 2 + m_offset.height() / s};
}

QPointF YearCamera::sunParallaxPosition() const
{
    const double s = divisor();
    // At offset 100 and scale 2, x is -4 world units, or 8 screen points back, leaving 92 of the
    // 100.
    return {-m_offset.width() * kSunParallax / s, m_offset.height() * kSunParallax / s};
}

QString nodeName(YearStroke stroke) { return QString::fromLatin1(family(stroke).name); }

std::optional<YearStroke> strokeFromNodeName(const QString &name)
{
    for (const StrokeFamily &f : kStrokes) {
        if (name == QLatin1String(f.name))
            return f.stroke;
    }
    return std::nullopt;
}

double baseWidth(YearStroke stroke) { return family(stroke).width; }

double worldWidth(YearStroke stroke, const YearCamera &camera) { return baseWidth(stroke) / camera.divisor(); }

} // namespace brisvane
