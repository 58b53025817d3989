#pragma once

#include "weather/HourlyWeatherArt.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

// One frame of the hourly sky icon as numbers: which layers show and where every moving part
// stands at animation time t (seconds since 2001-01-01 UTC; 0 is the still picture). The
// painter only follows it, so every motion is a function of t alone and icons move in step.
namespace brisvane::skyIcon {

inline constexpr double designSize = 40;

int cloudLevel(double cloudCover);
// 0 to 6 drops or flakes.
int precipitationLevel(double precipitation);
int windLevel(double windSpeed);
int boltCount(const BrisvaneWeatherForecastPoint &hour);

// Centres the 40-unit design box in `size`, as large as the shorter side allows.
struct Fit
{
    QPointF origin;
    double scale = 1;
};
Fit fit(QSizeF size);

struct Drop
{
    QPointF from; // the segment, before the offset
    QPointF to;
    QPointF offset;
    double opacity = 1;
};

struct Flake
{
    int index = 0; // which flake outline
    QPointF offset;
    double opacity = 1;
};

struct Bolt
{
    int index = 0; // which bolt outline
    QPointF at; // where the outline's origin lands; it is drawn at 0.6 size
    double opacity = 1;
};

struct SunPose
{
    double scale = 1; // about the sun's centre (12, 10)
    double opacity = 1;
};

// A rising or setting sun: the local frame maps (x, y) to (centre.x + scale (x - 16),
// centre.y + scale (y - 34)); the rays turn by `rayTurn` degrees (clockwise) more.
struct SunEventPose
{
    QPointF centre;
    double scale = 1;
    double rayTurn = 0;
};

struct Wind
{
    int gusts = 0;
    double offset = 0;
    double opacity = 1;
    double lineWidth = 1;
};

struct Frame
{
    bool milestone = false;
    bool newMoonMilestone = false;
    double milestoneRadius = 7;
    bool moon = false;
    bool stars = false;
    std::optional<SunPose> sun;
    std::optional<SunEventPose> sunEvent;
    bool setting = false;
    QList<Drop> drops;
    QList<Flake> flakes;
    int cloudLevel = 0; // no cloud at 0, grey at 3
    double cloudDrift = 0;
    Wind wind;
    QList<Bolt> bolts;
    bool fog = false;
    bool horizon = false; // with the up arrow at sunrise, the down arrow at sunset
};

Frame frame(const BrisvaneWeatherForecastPoint &hour, const HourlyWeatherArt::SkyState &sky, double t);

SunEventPose sunEventPose(bool setting, double clock);

// The moon's lit region in its 32-unit local box (disc centre (16, 16), radius 14): none
// below 3 per cent, the whole disc above 97, otherwise a terminator at x = 16 + m.
enum class MoonLight { none, partial, full };
MoonLight moonLight(double illumination);
double moonTerminator(double illumination);
// Lit on the left, mirrored, for a waning moon.
inline bool moonMirrored(double phaseFraction) { return phaseFraction > 0.5; }

// The share of `item` inside `area`, 0 to 1; an empty item is not shown.
double visibleFraction(const QRectF &item, const QRectF &area);
// At least 1 per cent on screen counts as visible.
inline constexpr double visibleThreshold = 0.01;

} // namespace brisvane::skyIcon
