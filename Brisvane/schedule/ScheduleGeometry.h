#pragma once

#include "schedule/ScheduleLanes.h"

#include <QRectF>
#include <optional>

// The schedule surface's sizes and frames, in points. The views only place what these give.
namespace brisvane::ScheduleGeometry {

inline constexpr double hourHeight = 64;
inline constexpr double timeGutter = 46;
inline constexpr double headerHeight = 48;
inline constexpr double timelineHeight = 24 * hourHeight;
inline constexpr double weatherInset = 40;
inline constexpr double minimumBlockHeight = 24;
inline constexpr double allDayMinimumHeight = 28;
// The hour scrolled to the top whenever the timeline comes on screen, unless that would
// leave the current-time line out of the frame.
inline constexpr int firstShownHour = 8;

// Halves away from zero, as every rounding of the schedule.
double roundHalfAwayFromZero(double value);

// One day column: a third of what is left beside the gutter, never less than 1.
double dayWidth(double surfaceWidth);
// Where the strip of five columns starts, relative to the three-day frame: one column to the
// left, moved by the paging offset.
double stripX(double dayWidth, double horizontalOffset);

double minuteY(double minute, double hourHeight = ScheduleGeometry::hourHeight);

// An event block in its lane, relative to the column's top-left corner: lanes share the
// width beside `inset`, with 2 points either side; at least 24 points high, 2 short of its
// natural height.
QRectF blockFrame(const ScheduleLayout::Placement &placement, double columnWidth, double inset,
                  double hourHeight = ScheduleGeometry::hourHeight);
// The drag preview: the whole width beside `inset`, whatever lane the event had.
QRectF previewFrame(const ScheduleLayout::Placement &placement, double columnWidth, double inset,
                    double hourHeight = ScheduleGeometry::hourHeight);
// A reminder with a time: at its minute, at most the width beside `inset` (its height is the
// button's own).
QRectF reminderFrame(double minute, double columnWidth, double inset, double hourHeight = ScheduleGeometry::hourHeight);

// What a pointer translation means to a drag: minutes from the vertical part, whole columns
// (halves away from zero) from the horizontal part.
double deltaMinutes(double translationHeight, double hourHeight = ScheduleGeometry::hourHeight);
qint64 dayOffset(double translationWidth, double columnWidth);

// The timeline's scroll position that shows the current-time line at `lineY` (none when no
// day in the frame is today): `contentY` while the line is in a frame `frameHeight` high,
// else the line a third of the way down; either within the timeline.
double scrollShowingLine(double contentY, double frameHeight, std::optional<double> lineY);

// The position in the 24-hour timeline of a click at `y` in the row of `hour`.
double timelinePosition(int hour, double y, double hourHeight = ScheduleGeometry::hourHeight);

} // namespace brisvane::ScheduleGeometry
