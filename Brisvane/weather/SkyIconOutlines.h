#pragma once

#include <QList>
#include <QPainterPath>
#include <QString>
#include <QStringView>

// The hand-authored outlines of the hourly sky icon, in its 40 by 40 design box (y down).
namespace brisvane::skyOutlines {

inline constexpr QStringView cloudText = u"M9 21a4 4 0 0 1-1-7.9 6 6 0 0 1 11.4-2.2 5 5 0 0 1 3.6 10.1Z";
inline constexpr QStringView sunRaysText =
    u"M12 2v2m0 12v2M4 10h2m12 0h2M6.3 4.3l1.4 1.4m8.6 8.6 1.4 1.4m0-11.4-1.4 1.4m-8.6 8.6-1.4 1.4";
inline constexpr QStringView starsText = u"m9 3 1.5 4 4 1.5-4 1.5-1.5 4-1.5-4L3 8.5 7.5 7Z M24 2l1 3 3 1-3 1-1 3-1-3-3-1 3-1Z";
inline constexpr QStringView windTexts[] = {u"M2 24h7q4 0 4-3", u"M22 24h8q4 0 4-3", u"M12 19h8q4 0 4-3"};
inline constexpr QStringView boltTexts[] = {
    u"M9 0 6 6 10 10 5 17 7 23M6 6 1 9 3 14M10 10 17 13 15 18M5 17 0 20",
    u"M8 0 11 5 7 11 11 16 5 24M11 5 17 8 15 13M7 11 1 13 3 18M11 16 17 20",
    u"M11 0 7 5 10 9 4 15 8 22M7 5 1 7 2 11M10 9 17 10 14 15M4 15 0 19 2 23",
};
inline constexpr QStringView fogText = u"M3 12h24M8 18h26M2 24h26M9 30h24";
inline constexpr QStringView horizonText = u"M3 35h27";
inline constexpr QStringView upText = u"M16 33V19m-3 3 3-3 3 3";
inline constexpr QStringView downText = u"M16 19v14m-3-3 3 3 3-3";
inline constexpr QStringView eventRayText = u"M16 34 10 16 22 16Z";
inline constexpr QStringView eventHighlightText = u"M11 29q2-3 5-3";
inline constexpr QStringView moonHighlightsText = u"M8 10q2-3 5-1m4 12q2 2 5 0";
inline constexpr double flakeXs[] = {11, 23, 17, 8, 27, 14};

// A snowflake standing at x, the x written as a double is ("11.0").
QString flakeText(double x);

// An outline as a drawable path (non-zero fill). Only the authored outlines above are ever
// given: one that does not parse is a programming error and ends the program.
QPainterPath path(QStringView text);

// Each built on its first use and kept for the process.
const QPainterPath &cloud();
const QPainterPath &sunRays();
const QPainterPath &stars();
const QList<QPainterPath> &wind();
const QList<QPainterPath> &bolts();
const QPainterPath &fog();
const QPainterPath &horizon();
const QPainterPath &up();
const QPainterPath &down();
const QPainterPath &eventRay();
const QPainterPath &eventHighlight();
const QPainterPath &moonHighlights();
const QList<QPainterPath> &flakes();

} // namespace brisvane::skyOutlines
