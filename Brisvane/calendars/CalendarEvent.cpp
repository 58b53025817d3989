/*
 * Writes the one-line details of events and reminders, and the id that tells one occurrence of an
 * event from another.
 */
#include "calendars/CalendarEvent.h"

#include "calendars/EventSearch.h"
#include "core/TimeOfDayText.h"

namespace brisvane {
namespace {

const QString kSeparator = QStringLiteral(" \u00B7 ");

// The time of day in the current locale and zone.
QString shortTime(Instant t) { return timeOfDayText(toDateTime(t).toLocalTime().time()); }

} // namespace

QString CalendarEvent::occurrenceId() const { return EventSearch::occurrenceID(id, start); }

QString CalendarEvent::detailText() const
{
    if (allDay)
        return QStringLiteral("All day") + kSeparator + sourceName;
    return shortTime(start) + QStringLiteral(" \u2013 ") + shortTime(end) + kSeparator + sourceName;
}

QString CalendarReminder::detailText() const
{
    // The clock part of dueDate counts only when hasTime is set; otherwise it is ignored here,
    // whatever it holds.
    const QString when = hasTime ? shortTime(dueDate) : QStringLiteral("All day");
    return when + kSeparator + sourceName + kSeparator + QStringLiteral("opens Reminders");
}

} // namespace brisvane
