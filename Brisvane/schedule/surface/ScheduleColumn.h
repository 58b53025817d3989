#pragma once

#include "calendars/CalendarEvent.h"
#include "core/BrisvaneProjection.h"
#include "core/DateInterval.h"
#include "schedule/ScheduleLanes.h"
#include "schedule/surface/ScheduleTimeText.h"
#include "weather/AmbientWeatherSource.h"
#include "weather/WeatherStampValues.h"

#include <QHash>
#include <QRectF>
#include <optional>

namespace brisvane {

// The fetched events that are not all-day, in the model's order, with their lane entries;
// made once per redraw and shared by the five columns.
struct ScheduleTimedEvents
{
    QList<CalendarEvent> events;
    QList<ScheduleLayout::Entry> entries;
    QHash<QString, qsizetype> firstByOccurrence;

    static ScheduleTimedEvents from(const QList<CalendarEvent> &all);
};

// One event block in its lane, relative to the column's top-left corner.
struct ScheduleBlock
{
    QString id; // the occurrence key
    CalendarEvent event;
    QRectF frame;
    bool canResizeStart = false; // the event starts in this column
    bool canResizeEnd = false; // it ends in this column
    QString timeText;
    QString accessibilityLabel;
    QString accessibilityHint;
    bool operator==(const ScheduleBlock &) const = default;
};

struct ScheduleTimedReminder
{
    CalendarReminder reminder;
    QRectF frame; // at its minute; the height is the button's own
    bool operator==(const ScheduleTimedReminder &) const = default;
};

struct ScheduleHourStamp
{
    int hour = 0;
    WeatherStampValues stamp;
    bool operator==(const ScheduleHourStamp &) const = default;
};

// Everything one timeline column draws for its day, except the drag preview and the
// current-time line, which change on their own.
struct ScheduleColumn
{
    Instant day; // the projection day
    QString dayKey;
    Instant civilDay; // local midnight of the same date
    double width = 0;
    double weatherInset = 0;
    QList<ScheduleBlock> blocks;
    QList<ScheduleTimedReminder> reminders;
    QList<ScheduleHourStamp> stamps;
    bool operator==(const ScheduleColumn &) const = default;
};

struct ScheduleColumnInputs
{
    Instant day;
    double width = 0;
    CivilCalendar calendar = CivilCalendar::current();
    const ScheduleTimedEvents *timed = nullptr;
    QList<CalendarReminder> reminders; // the model's reminders of the day key
    const BrisvaneProjection *projection = nullptr;
    const AmbientWeatherSource *weather = nullptr; // none, or weather switched off: no stamps
    const ScheduleTimeText *text = nullptr; // none: frames only, no texts
};

ScheduleColumn buildScheduleColumn(const ScheduleColumnInputs &inputs);

// Where the drag preview shows in a column: its frame, none when the proposed interval does
// not touch the column's civil day.
std::optional<QRectF> schedulePreviewFrame(const QString &id, const DateInterval &interval, Instant day, double columnWidth,
                                           double weatherInset, const CivilCalendar &calendar);

namespace scheduleBlockText {
inline const QString editableHint =
    QStringLiteral("Press and hold to move; drag the top or bottom edge to resize in fifteen-minute steps.");
inline const QString readOnlyHint = QStringLiteral("Read-only event");
} // namespace scheduleBlockText

} // namespace brisvane
