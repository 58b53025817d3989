#pragma once

#include "calendars/CalendarEvent.h"
#include "calendars/MakerFeedCopies.h"
#include "core/BrisvaneProjection.h"

#include <QList>
#include <optional>

namespace brisvane {

// A story button of the all-day cell: one of the lunar calendar's own events of the day.
struct ScheduleLoreItem
{
    BrisvaneEvent event;
    QString title;
    std::optional<QString> subtitle;
    bool operator==(const ScheduleLoreItem &) const = default;
};

// One day's all-day cell: the lunar events as story buttons, then the user's all-day events
// that are not mere copies of those, then the reminders without a time.
struct ScheduleAllDayCellValues
{
    QString dayKey;
    QList<ScheduleLoreItem> stories;
    QList<CalendarEvent> events;
    QList<CalendarReminder> reminders;
    bool operator==(const ScheduleAllDayCellValues &) const = default;
};

struct ScheduleAllDayInputs
{
    QString dayKey;
    QList<BrisvaneEvent> lunarEvents; // the model's canonical events of the day
    QList<CalendarEvent> calendarEvents; // the model's events of the day
    QList<CalendarReminder> reminders; // the model's reminders of the day
    MakerFeedCalendars makerFeeds; // calendars that copy the lunar calendar
    bool showRunes = false;
    bool showGregorianDates = false;
};

ScheduleAllDayCellValues buildScheduleAllDayCell(const ScheduleAllDayInputs &inputs);

} // namespace brisvane
