#include "calendars/CalendarEvent.h"

#include "calendars/EventSearch.h"

#include <QLocale>

namespace brisvane {
namespace {

const QString kSeparator = QStringLiteral(" \u00B7 ");

// Time style short, no date, in the current locale and zone; made afresh for each text.
QString shortTime(Instant t)
{
    return QLocale().toString(toDateTime(t).toLocalTime().time(), QLocale::ShortFormat);
}

} // namespace

QString CalendarEvent::occurrenceId() const
{
    return EventSearch::occurrenceID(id, start);
}

QString CalendarEvent::detailText() const
{
    if (allDay)
        return QStringLiteral("All day") + kSeparator + sourceName;
    return shortTime(start) + QStringLiteral(" \u2013 ") + shortTime(end) + kSeparator + sourceName;
}

QString CalendarReminder::detailText() const
{
    const QString when = hasTime ? shortTime(dueDate) : QStringLiteral("All day");
    return when + kSeparator + sourceName + kSeparator + QStringLiteral("opens Reminders");
}

} // namespace brisvane
