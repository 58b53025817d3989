/*
 * Turns minutes, lanes and pointer movement into coordinates on the schedule surface, and movement
 * back into minutes and days. Vertical positions share one linear scale, so blocks, reminders and
 * the current-time line stay aligned for the same hourHeight. The functions keep no state, and the
 * frame widths are clamped so that a very narrow column gives zero, not a negative width.
 */
#include "schedule/ScheduleGeometry.h"

#include <algorithm>
#include <cmath>

namespace brisvane::ScheduleGeometry {

double roundHalfAwayFromZero(double value) { return std::round(value); }

double dayWidth(double surfaceWidth)
{
    const double width = (surfaceWidth - timeGutter) / 3.0;
    // NaN and infinity both become 1, so the result can be divided by; a surface of 346 gives (346
    // - 46) / 3 = 100.
    return std::isfinite(width) ? std::max(1.0, width) : 1.0;
}

double stripX(double dayWidth, double horizontalOffset) { return -dayWidth + horizontalOffset; }

double minuteY(double minute, double hourHeight) { return minute / 60.0 * hourHeight; }

QRectF blockFrame(const ScheduleLayout::Placement &placement, double columnWidth, double inset, double hourHeight)
{
    const double usable = std::max(0.0, columnWidth - inset);
    const int lanes = std::max(1, placement.laneCount);
    const double width = std::max(0.0, usable / lanes - 4);
    const double minutes = std::max(0.0, placement.endMinute - placement.startMinute);
    const double height = std::max(minimumBlockHeight, minutes / 60.0 * hourHeight - 2);
    // With a column of 140, an inset of 40 and two lanes, lane 1 starts at 40 + 50 + 2 = 92 and is
    // 50 - 4 = 46 wide.
    const double x = inset + placement.lane * usable / lanes + 2;
    return QRectF(x, minuteY(placement.startMinute, hourHeight), width, height);
}

QRectF previewFrame(const ScheduleLayout::Placement &placement, double columnWidth, double inset, double hourHeight)
{
    const double width = std::max(0.0, columnWidth - inset - 4);
    const double height = std::max(minimumBlockHeight, (placement.endMinute - placement.startMinute) / 60.0 * hourHeight - 2);
    return QRectF(inset + 2, minuteY(placement.startMinute, hourHeight), width, height);
}

QRectF reminderFrame(double minute, double columnWidth, double inset, double hourHeight)
{
    return QRectF(inset + 2, minuteY(minute, hourHeight), std::max(0.0, columnWidth - inset - 4), 0);
}

double deltaMinutes(double translationHeight, double hourHeight) { return translationHeight / hourHeight * 60.0; }

qint64 dayOffset(double translationWidth, double columnWidth)
{
    const double columns = roundHalfAwayFromZero(translationWidth / std::max(1.0, columnWidth));
    if (!std::isfinite(columns))
        return 0;
    // The clamp comes before the cast because converting an out-of-range double to an integer is
    // undefined.
    return static_cast<qint64>(std::clamp(columns, -1.0e6, 1.0e6));
}

double timelinePosition(int hour, double y, double hourHeight) { return hour * hourHeight + y; }

double scrollShowingLine(double contentY, double frameHeight, std::optional<double> lineY)
{
    const double bottom = std::max(0.0, timelineHeight - frameHeight);
    if (!lineY || (*lineY >= contentY && *lineY < contentY + frameHeight))
        return std::clamp(contentY, 0.0, bottom);
    // For a line at 832, a frame of 600 and contentY 0, this gives 832 - 200 = 632, within the
    // limit of 936.
    return std::clamp(*lineY - frameHeight / 3, 0.0, bottom);
}

} // namespace brisvane::ScheduleGeometry
