#pragma once

#include "core/CivilCalendar.h"
#include "core/Instant.h"
#include "preferences/BrisvaneBackgroundConfiguration.h"
#include "preferences/Rgba.h"
#include "weather/BrisvaneAmbientSnapshot.h"

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace brisvane {

// What the desktop sky draws for given settings, weather and clock; sizes are applied by
// the geometry functions below. Everything is a fixed formula: no state, no randomness.
struct BrisvaneDesktopSkyPlan
{
    bool isCustom = false;
    QList<Rgba> palette; // top to bottom
    Rgba seasonAccent;
    double seasonGlowOpacity = 0;
    double sunGlowOpacity = 0;
    QList<BrisvaneBackgroundColorPoint> points; // glows, only under the custom sky
    bool showsStars = false;
    double starOpacity = 0;
    bool showsRavens = false;
    bool showsShootingStar = false;
    std::optional<BrisvaneAmbientSnapshot::Condition> weatherStreaks; // rain, snow or thunder
    double grainTexture = 0; // 0: no grain
    double contrastAmount = 1;
};

BrisvaneDesktopSkyPlan planDesktopSky(const BrisvaneBackgroundConfiguration &configuration,
                                      const std::optional<BrisvaneAmbientSnapshot> &snapshot, Instant now,
                                      const CivilCalendar &calendar);

// 0.72 from 7:00 up to 19:00, otherwise 0.08.
double skyClockDaylight(Instant now, const CivilCalendar &calendar);
// The dynamic sky's three colours for a brightness B = daylight × weather factor.
QList<Rgba> dynamicSkyPalette(double brightness);
// 1 for a clear sky or no weather, 0.72 under clouds and fog, 0.58 under rain, snow, thunder.
double skyWeatherFactor(const std::optional<BrisvaneAmbientSnapshot> &snapshot);

// A filled round mark: its bounding box and opacity.
struct BrisvaneSkyMark
{
    QRectF bounds;
    double opacity = 0;
    bool operator==(const BrisvaneSkyMark &) const = default;
};

// 100 white stars.
QList<BrisvaneSkyMark> skyStars(QSizeF size, double starOpacity);
// 120 white grain dots.
QList<BrisvaneSkyMark> skyGrain(QSizeF size, double texture);
// 70 snow dots (white, 0.42).
QList<BrisvaneSkyMark> skySnow(QSizeF size);
// 70 rain or thunder streaks.
QList<QLineF> skyStreaks(QSizeF size);
// The glow radius of a colour point.
double skyPointGlowRadius(QSizeF size);

} // namespace brisvane
