#pragma once

#include "calendars/MacCalendarEvent.h"
#include "core/BrisvaneProjection.h"
#include "core/DateInterval.h"
#include "schedule/MacScheduleLanes.h"
#include "schedule/MacWeatherStamp.h"
#include "schedule/surface/MacScheduleTimeText.h"
#include "weather/AmbientWeatherSource.h"

#include <QHash>
#include <QRectF>
#include <optional>

namespace brisvane {

// The fetched events that are not all-day, in the model's order, with their lane entries;
// made once per redraw and shared by the five columns.
struct MacScheduleTimedEvents
{
    QList<MacCalendarEvent> events;
    QList<MacScheduleLayout::Entry> entries;
    QHash<QString, qsizetype> firstByOccurrence;

    static MacScheduleTimedEvents from(const QList<MacCalendarEvent> &all);
};

// One event block in its lane, relative to the column's top-left corner.
struct MacScheduleBlock
{
    QString id; // the occurrence key
    MacCalendarEvent event;
    QRectF frame;
    bool canResizeStart = false; // the event starts in this column
    bool canResizeEnd = false;   // it ends in this column
    QString timeText;
    QString accessibilityLabel;
    QString accessibilityHint;
    bool operator==(const MacScheduleBlock &) const = default;
};

struct MacScheduleTimedReminder
{
    MacReminder reminder;
    QRectF frame; // at its minute; the height is the button's own
    bool operator==(const MacScheduleTimedReminder &) const = default;
};

struct MacScheduleHourStamp
{
    int hour = 0;
    MacWeatherStamp stamp;
    bool operator==(const MacScheduleHourStamp &) const = default;
};

// Everything one timeline column draws for its day, except the drag preview and the
// current-time line, which change on their own.
struct MacScheduleColumn
{
    Instant day;      // the projection day
    QString dayKey;
    Instant civilDay; // local midnight of the same date
    double width = 0;
    double weatherInset = 0;
    QList<MacScheduleBlock> blocks;
    QList<MacScheduleTimedReminder> reminders;
    QList<MacScheduleHourStamp> stamps;
    bool operator==(const MacScheduleColumn &) const = default;
};

struct MacScheduleColumnInputs
{
    Instant day;
    double width = 0;
    CivilCalendar calendar = CivilCalendar::current();
    const MacScheduleTimedEvents *timed = nullptr;
    QList<MacReminder> reminders; // the model's reminders of the day key
    const BrisvaneProjection *projection = nullptr;
    const AmbientWeatherSource *weather = nullptr; // none, or weather switched off: no stamps
    const MacScheduleTimeText *text = nullptr;     // none: frames only, no texts
};

MacScheduleColumn buildScheduleColumn(const MacScheduleColumnInputs &inputs);

// Where the drag preview shows in a column: its frame, none when the proposed interval does
// not touch the column's civil day.
std::optional<QRectF> schedulePreviewFrame(const QString &id, const DateInterval &interval, Instant day,
                                           double columnWidth, double weatherInset, const CivilCalendar &calendar);

namespace macScheduleBlockText {
inline const QString editableHint =
    QStringLiteral("Press and hold to move; drag the top or bottom edge to resize in fifteen-minute steps.");
inline const QString readOnlyHint = QStringLiteral("Read-only event");
} // namespace macScheduleBlockText

} // namespace brisvane
