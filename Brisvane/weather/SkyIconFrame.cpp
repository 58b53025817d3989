/*
 * Turns one forecast hour, its sky state and a time t into plain numbers for the icon's layers.
 * frame() ties it together: it grades cloud, rain, wind and thunder into small levels, and these
 * decide how many drops, flakes, gusts and bolts it places. Nothing is kept between calls, so a
 * frame depends on its arguments alone. A t of exactly 0 is handled apart in each moving part and
 * gives a fixed pose instead of a point in a cycle.
 */
#include "weather/SkyIconFrame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brisvane::skyIcon {

namespace {

// Both tables need an entry for each index frame() can pass; precipitationLevel() stops at 6, so
// six are enough.
constexpr double dropXs[] = {10, 24, 17, 8, 27, 13};
constexpr double phaseOffsets[] = {0.13, 0.71, 0.38, 0.92, 0.54, 0.04};
constexpr double twoPi = 2 * std::numbers::pi;

// Keeps NaN and infinity out of the sums. A NaN cover would otherwise fail each comparison in
// cloudLevel() and come out as 3, the heaviest cloud.
double finiteOrZero(double v) { return std::isfinite(v) ? v : 0; }

double frac(double x) { return std::fmod(x, 1.0); }

Drop rainDrop(int i, int level, double fall, double length, double opacity, double t)
{
    // The offsets spread the drops over the cycle so that they do not fall together. A lone drop
    // gets a cycle four times as long, which holds two falls and two pauses.
    const double p = t == 0 ? 0.5 : frac(t / (fall * (level == 1 ? 4 : 1)) + phaseOffsets[i]);
    Drop drop;
    double x = dropXs[i];
    double g = p;
    if (level == 1) {
        // The lone drop moves from x = 10 to 24 at half cycle. In each half g runs from 0 to 2:
        // the drop falls while g is below 1, then waits unseen. So p = 0.6 gives x = 24, g = 0.4
        // and an offset of 2.
        if (p >= 0.5)
            x += 14;
        g = std::fmod(p, 0.5) * 4;
        drop.offset = QPointF(0, std::min(5.0, 5 * g));
    } else {
        drop.offset = QPointF(-g, 8 * g - 1);
    }
    // Moving drops fade in and out at the ends of the fall, which hides the jump back to the top.
    // The still picture skips the fade, as its lone drop has g = 0 and would vanish.
    if (t == 0)
        drop.opacity = opacity;
    else if (level == 1 && g >= 1)
        drop.opacity = 0;
    else
        drop.opacity = opacity * std::min({1.0, 12 * g, 10 * std::max(0.0, 1 - g)});
    drop.from = QPointF(x, 25);
    drop.to = QPointF(x - 2, 25 + length);
    return drop;
}

} // namespace

int cloudLevel(double cloudCover)
{
    cloudCover = finiteOrZero(cloudCover);
    return cloudCover <= 0.2 ? 0 : cloudCover <= 0.5 ? 1 : cloudCover <= 0.85 ? 2 : 3;
}

int precipitationLevel(double p)
{
    // Amounts that round to 0.1 or less count as dry: 0.14 gives 0, 0.15 gives 1. Above that, 2
    // gives ceil(2.29) = 3 and 5 gives ceil(4.33) = 5.
    if (!std::isfinite(p) || std::round(p * 10) < 2)
        return 0;
    if (p <= 0.5)
        return 1;
    if (p <= 4)
        return static_cast<int>(std::min(4.0, std::ceil(1 + (p - 0.5) * 3 / 3.5)));
    // The cap comes before the cast, so a huge amount cannot overflow the int.
    return static_cast<int>(std::min(6.0, std::ceil(4 + (p - 4) / 3)));
}

int windLevel(double windSpeed)
{
    windSpeed = finiteOrZero(windSpeed);
    return windSpeed < 3 ? 0 : windSpeed < 7 ? 1 : windSpeed < 11 ? 2 : 3;
}

int boltCount(const BrisvaneWeatherForecastPoint &hour)
{
    // A given probability decides alone: at 10 there is no bolt even if the symbol or condition
    // says thunder.
    if (hour.thunderProbability) {
        const double p = *hour.thunderProbability;
        return p >= 60 ? 3 : p >= 30 ? 2 : p >= 15 ? 1 : 0;
    }
    const bool thunder = (hour.symbolCode && hour.symbolCode->contains(u"thunder")) ||
        hour.condition == BrisvaneAmbientSnapshot::Condition::thunder;
    return thunder ? 1 : 0;
}

Fit fit(QSizeF size)
{
    // A 60 by 40 size gives scale 1 and origin (10, 0).
    const double s = std::min(size.width(), size.height()) / designSize;
    return Fit{QPointF((size.width() - designSize * s) / 2, (size.height() - designSize * s) / 2), s};
}

SunEventPose sunEventPose(bool setting, double clock)
{
    // One pass takes 6 seconds. Rising, l goes from 0 to 1 and the sun moves from (16, 38.5) at
    // full size to (12, 10) at 4/9; setting runs the same path backwards. At clock 0 each shows
    // the start of its own path.
    const double p = clock == 0 ? 0 : frac(clock / 6);
    const double l = setting ? 1 - p : p;
    const double d = setting ? -1 : 1;
    return SunEventPose{QPointF(16 - 4 * l, 38.5 - 28.5 * l), 1 - 5 * l / 9, d * clock * 360 / 16};
}

MoonLight moonLight(double illumination)
{
    // NaN fails both tests and ends as none.
    if (illumination > 0.97)
        return MoonLight::full;
    if (illumination >= 0.03)
        return MoonLight::partial;
    return MoonLight::none;
}

double moonTerminator(double illumination) { return (1 - 2 * illumination) * 14; }

double visibleFraction(const QRectF &item, const QRectF &area)
{
    const double whole = item.width() * item.height();
    // Written as a negation so that a NaN area is caught along with an empty one, before the
    // division.
    if (!(whole > 0))
        return 0;
    const QRectF shown = item.intersected(area);
    return shown.width() * shown.height() / whole;
}

Frame frame(const BrisvaneWeatherForecastPoint &hour, const HourlyWeatherArt::SkyState &sky, double t)
{
    Frame f;
    const double cover = finiteOrZero(hour.cloudCover);
    const double rain = finiteOrZero(hour.precipitation);
    const double speed = finiteOrZero(hour.windSpeed);
    f.cloudLevel = cloudLevel(cover);
    const bool isSunrise = sky.event == toString(HourlyWeatherArt::SunEvent::sunrise);

    if (sky.milestone && sky.night && sky.aboveHorizon && !isSunrise && (sky.milestone->isNewMoon() || !sky.moonAppearance)) {
        f.milestone = true;
        f.newMoonMilestone = sky.milestone->isNewMoon();
        f.milestoneRadius = sky.milestone->start == sky.key ? 8 : 7;
    }
    f.moon = !sky.fog && sky.moonAppearance.has_value();
    // The 0.85 matches the limit in cloudLevel(), so stars go out just when the cloud reaches
    // level 3.
    f.stars = !sky.fog && sky.night && cover <= 0.85 && !sky.moonAppearance;
    // A sun event draws its own sun, so the plain one must stay off then.
    if (!sky.event && !sky.fog && !sky.night && f.cloudLevel <= 1) {
        SunPose pose;
        if (t != 0) {
            // The sun breathes over 5 seconds: at t = 2.5 it is largest, 1.08, and faintest, 0.7.
            pose.scale = 1 + 0.08 * (1 - std::cos(twoPi * t / 5)) / 2;
            pose.opacity = 0.85 + 0.15 * std::cos(twoPi * t / 5);
        }
        f.sun = pose;
    }
    if (sky.event) {
        f.setting = !isSunrise;
        f.sunEvent = sunEventPose(f.setting, t);
        f.horizon = true;
    }

    const int level = precipitationLevel(rain);
    // Snow replaces the drops, while sleet shows both. The condition is asked only when there is
    // no symbol code.
    const bool snowy = (hour.symbolCode && hour.symbolCode->contains(u"snow")) ||
        (!hour.symbolCode && hour.condition == BrisvaneAmbientSnapshot::Condition::snow);
    const bool sleet = hour.symbolCode && hour.symbolCode->contains(u"sleet");
    // The square root damps heavy rain. An amount of 4 gives q = 2, a fall of 0.8 seconds, length
    // 5.6 and opacity 0.79.
    const double q = std::sqrt(std::max(0.0, rain));
    const double fall = std::max(0.42, 2.4 / (1 + q));
    const double length = std::min(8.0, 2 + 1.8 * q);
    const double opacity = std::min(0.95, 0.55 + 0.12 * q);
    for (int i = 0; i < level; ++i) {
        if (!snowy)
            f.drops.append(rainDrop(i, level, fall, length, opacity, t));
        if (snowy || sleet) {
            const double phase = t == 0 ? 0.5 : frac(t / (fall * 2.5) + phaseOffsets[i]);
            f.flakes.append(Flake{i, QPointF(3 * phase - 1, 8 * phase - 1),
                                  t == 0 ? 1 : 0.3 + 0.65 * std::min({1.0, 5 * phase, 5 * (1 - phase)})});
        }
    }

    // Seconds for one sway of the cloud or one pass of a gust: 3.4 in still air, 0.7 from speed 15
    // up.
    const double drift = std::max(0.7, 3.4 - 0.18 * std::min(speed, 15.0));
    if (f.cloudLevel >= 1 && t != 0)
        f.cloudDrift = 1 - std::cos(twoPi * t / drift);
    f.wind.gusts = windLevel(speed);
    if (f.wind.gusts > 0) {
        f.wind.lineWidth = std::min(2.5, 1 + speed / 12);
        if (t != 0) {
            const double w = frac(t / drift);
            const double travel = std::min(16.0, 5 + 0.8 * speed);
            // At speed 10 travel is 13, so a gust slides from -6.5 to 13; the fade at both ends
            // hides its return.
            f.wind.offset = -travel / 2 + 1.5 * w * travel;
            f.wind.opacity = std::min({1.0, 5 * w, 5 * (1 - w)});
        }
    }

    const int bolts = boltCount(hour);
    for (int k = 0; k < bolts; ++k) {
        // Each bolt lights for a twentieth of its 2.1 second cycle, about 0.1 seconds. The 0.7
        // shift is a third of the cycle, so three bolts flash in turn.
        const double b = t == 0 ? 0.75 : frac((t + 0.7 * k) / 2.1);
        const double x = bolts == 1 ? 14 : 10 * k + 2;
        const double y = k == 2 ? 19 : 23;
        f.bolts.append(Bolt{k, QPointF(x, y), (t == 0 || (b >= 0.75 && b <= 0.8)) ? 1 : 0.12});
    }
    f.fog = sky.fog;
    return f;
}

} // namespace brisvane::skyIcon
