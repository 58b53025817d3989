/*
 * Decides what the sky shows and where its marks lie, without drawing anything. planDesktopSky
 * turns settings, weather, time and calendar into a plan: a custom sky takes its palette from the
 * user's points, a dynamic one from daylight dimmed by the weather. The mark functions are called
 * separately with a size and spread their marks by modular arithmetic, so the same size gives the
 * same picture on each repaint.
 */
#include "preferences/BrisvaneDesktopSkyPlan.h"

#include <algorithm>

namespace brisvane {

using Condition = BrisvaneAmbientSnapshot::Condition;

// The two levels lie on either side of 0.5, the limit planDesktopSky uses to tell day from night
// when there is no snapshot.
double skyClockDaylight(Instant now, const CivilCalendar &calendar)
{
    const int hour = hourOfDay(now, calendar);
    return hour >= 7 && hour < 19 ? 0.72 : 0.08;
}

// The constant part keeps some colour at brightness 0, and at 1 the largest channel is 0.64. For
// 0.72, a day without weather data, the top colour is about (0.087, 0.183, 0.263).
QList<Rgba> dynamicSkyPalette(double b)
{
    return {
        {0.015 + 0.10 * b, 0.025 + 0.22 * b, 0.09 + 0.24 * b, 1},
        {0.025 + 0.16 * b, 0.09 + 0.44 * b, 0.15 + 0.33 * b, 1},
        {0.035 + 0.34 * b, 0.18 + 0.46 * b, 0.20 + 0.34 * b, 1},
    };
}

double skyWeatherFactor(const std::optional<BrisvaneAmbientSnapshot> &snapshot)
{
    if (!snapshot)
        return 1.0;
    switch (snapshot->condition) {
    case Condition::clear: return 1.0;
    case Condition::cloudy:
    case Condition::fog: return 0.72;
    case Condition::rain:
    case Condition::snow:
    case Condition::thunder: return 0.58;
    }
    // Reached only for a value outside the listed conditions. The switch has no default, so
    // compilers can warn when a new condition is not handled.
    return 1.0;
}

BrisvaneDesktopSkyPlan planDesktopSky(const BrisvaneBackgroundConfiguration &configuration,
                                      const std::optional<BrisvaneAmbientSnapshot> &snapshot, Instant now,
                                      const CivilCalendar &calendar)
{
    BrisvaneDesktopSkyPlan plan;
    const bool isCustom = configuration.source == BrisvaneBackgroundSource::custom;
    const bool isDynamic = !isCustom;
    const double clockDaylight = skyClockDaylight(now, calendar);
    plan.isCustom = isCustom;

    if (isCustom) {
        // The points' colours also form the background gradient, in list order and regardless of
        // where the points lie.
        for (const auto &point : configuration.points)
            plan.palette.append(point.color());
        // Gives the gradient two dark colours when there are no points, so the palette is not
        // empty.
        if (plan.palette.isEmpty())
            plan.palette = {Rgba{0, 0, 0, 1}, Rgba{0.03, 0.13, 0.17, 1}};
        plan.points = configuration.points;
    } else {
        // The snapshot's daylight takes precedence over the clock. A strength of 0.5 in rain gives
        // a brightness of 0.5 × 0.58 = 0.29.
        const double daylight = snapshot ? snapshot->daylightStrength(now) : clockDaylight;
        plan.palette = dynamicSkyPalette(daylight * skyWeatherFactor(snapshot));
    }

    const int month = calendar.date(now).month;
    // April to October use the summer accent, so it changes on 1 April and again on 1 November.
    const bool summer = month >= 4 && month <= 10;
    plan.seasonAccent = Rgba::fromHexRGBA(summer ? configuration.sumarAccentHexRGBA : configuration.winterAccentHexRGBA);
    plan.seasonGlowOpacity = isDynamic ? 0.16 : 0.07;
    plan.sunGlowOpacity = isDynamic ? 0.12 : 0.05;

    switch (configuration.starfieldMode) {
    case BrisvaneStarfieldMode::off: plan.showsStars = false; break;
    case BrisvaneStarfieldMode::always: plan.showsStars = true; break;
    // With weather data its day flag decides, even against the clock; without it the stars show
    // from 19:00 until 7:00.
    case BrisvaneStarfieldMode::darkOnly: plan.showsStars = snapshot ? !snapshot->isDay : !(clockDaylight > 0.5); break;
    }
    const bool isDay = snapshot ? snapshot->isDay : clockDaylight > 0.5;
    // Stars turn faint only in a dynamic day sky. A custom sky does not follow daylight, so its
    // stars keep full strength.
    plan.starOpacity = isDay && isDynamic ? 0.2 : 0.88;

    plan.showsRavens = isDynamic && configuration.showsRavens;
    plan.showsShootingStar = isDynamic && configuration.showsShootingStars;
    if (isDynamic && configuration.showsWeatherEffects && snapshot) {
        // Clear, cloudy and fog leave the streaks empty; they affect the dynamic sky through its
        // brightness alone.
        const Condition condition = snapshot->condition;
        if (condition == Condition::rain || condition == Condition::snow || condition == Condition::thunder)
            plan.weatherStreaks = condition;
    }
    plan.grainTexture = configuration.texture > 0.01 ? configuration.texture : 0.0;
    // Contrast 0 gives 0.72, 0.5 gives 1.08 and 1 gives 1.44. The picture is unchanged near 0.39,
    // not at the middle of the range.
    plan.contrastAmount = 0.72 + 0.72 * configuration.contrast;
    return plan;
}

QList<BrisvaneSkyMark> skyStars(QSizeF size, double starOpacity)
{
    QList<BrisvaneSkyMark> stars;
    stars.reserve(100);
    for (int i = 0; i < 100; ++i) {
        // 997 is prime, so the 100 stars get distinct horizontal positions. Star 0 lies at 19/997
        // of the width and star 1 at 92/997.
        const double x = ((73 * i + 19) % 997) / 997.0 * size.width();
        const double y = ((151 * i + 47) % 991) / 991.0 * size.height();
        // Multiples of 9 are tested first because they are also multiples of 3: star 18 gets 1.8,
        // star 6 gets 1.2 and star 4 gets 0.7.
        const double radius = i % 9 == 0 ? 1.8 : (i % 3 == 0 ? 1.2 : 0.7);
        const double opacity = starOpacity * (i % 7 == 0 ? 0.92 : 0.52);
        stars.append({QRectF(x - radius, y - radius, 2 * radius, 2 * radius), opacity});
    }
    return stars;
}

QList<BrisvaneSkyMark> skyGrain(QSizeF size, double texture)
{
    QList<BrisvaneSkyMark> grain;
    grain.reserve(120);
    // Texture sets both size and strength: 0.5 gives dots 0.95 points wide at opacity 0.075.
    const double side = 0.35 + 1.2 * texture;
    for (int i = 0; i < 120; ++i) {
        const double x = ((97 * i + 13) % 991) / 991.0 * size.width();
        const double y = ((61 * i + 29) % 983) / 983.0 * size.height();
        grain.append({QRectF(x, y, side, side), 0.15 * texture});
    }
    return grain;
}

namespace {

// Snow and streaks share these positions. They do not overlap, as a plan holds one weather
// condition at a time.
QPointF weatherPoint(int i, QSizeF size)
{
    return {((83 * i + 7) % 991) / 991.0 * size.width(), ((137 * i + 31) % 983) / 983.0 * size.height()};
}

} // namespace

QList<BrisvaneSkyMark> skySnow(QSizeF size)
{
    QList<BrisvaneSkyMark> snow;
    for (int i = 0; i < 70; ++i)
        snow.append({QRectF(weatherPoint(i, size), QSizeF(3, 3)), 0.42});
    return snow;
}

QList<QLineF> skyStreaks(QSizeF size)
{
    QList<QLineF> streaks;
    for (int i = 0; i < 70; ++i) {
        const QPointF from = weatherPoint(i, size);
        // Each streak falls 14 points and drifts 4 to the left, so those starting near the left or
        // bottom edge run past it.
        streaks.append(QLineF(from, from + QPointF(-4, 14)));
    }
    return streaks;
}

// Following the shorter side keeps glows in proportion in wide and tall windows: 1440 by 900 gives
// 522.
double skyPointGlowRadius(QSizeF size) { return 0.58 * std::min(size.width(), size.height()); }

} // namespace brisvane
