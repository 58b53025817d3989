#pragma once

#include "calendars/MacCalendarEvent.h"
#include "core/BrisvaneProjection.h"
#include "month/MacMonthEventMarkers.h"

#include <QList>
#include <optional>

namespace brisvane {

// A story button of the all-day cell: one of the lunar calendar's own events of the day.
struct MacScheduleStoryItem
{
    BrisvaneEvent event;
    QString title;
    std::optional<QString> subtitle;
    bool operator==(const MacScheduleStoryItem &) const = default;
};

// One day's all-day cell: the lunar events as story buttons, then the user's all-day events
// that are not mere copies of those, then the reminders without a time.
struct MacScheduleAllDayCell
{
    QString dayKey;
    QList<MacScheduleStoryItem> stories;
    QList<MacCalendarEvent> events;
    QList<MacReminder> reminders;
    bool operator==(const MacScheduleAllDayCell &) const = default;
};

struct MacScheduleAllDayInputs
{
    QString dayKey;
    QList<BrisvaneEvent> lunarEvents;        // the model's canonical events of the day
    QList<MacCalendarEvent> calendarEvents;  // the model's events of the day
    QList<MacReminder> reminders;            // the model's reminders of the day
    MacMakerFeedCalendars makerFeeds;        // calendars that copy the lunar calendar
    bool showRunes = false;
    bool showGregorianDates = false;
};

MacScheduleAllDayCell buildScheduleAllDayCell(const MacScheduleAllDayInputs &inputs);

} // namespace brisvane
