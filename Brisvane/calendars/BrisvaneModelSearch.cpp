// What the event search needs of the calendar model: the calendars it reads and the day a result opens.

#include "calendars/BrisvaneModel.h"

#include <QPointer>

namespace brisvane {

QSet<QString> BrisvaneModel::visibleEventCalendarIDs() const
{
    QSet<QString> ids;
    for (const StoreCalendar &c : eventCalendars())
        if (isEventCalendarVisible(c))
            ids.insert(c.calendarIdentifier);
    return ids;
}

CalendarEvent BrisvaneModel::selectSearchResult(const EventSearchResult &result)
{
    // The local day of the start, named as the projection names days.
    setSelectedDate(parseDay(localDayString(result.start)).value_or(result.start));
    startDetached([this]() -> QCoro::Task<> {
        QPointer<BrisvaneModel> self(this);
        co_await refreshCalendarEvents();
        if (self)
            co_await refreshReminders();
    });

    CalendarEvent event;
    event.id = result.eventID;
    event.title = result.title;
    event.start = result.start;
    event.end = result.end;
    event.allDay = result.allDay;
    event.color =
        QColor::fromRgbF(static_cast<float>(result.red), static_cast<float>(result.green), static_cast<float>(result.blue));
    if (result.allDay)
        event.systemSymbol = QStringLiteral("circle.fill");
    event.sourceName = result.calendarName;
    event.calendarIdentifier = result.calendarID;
    event.isEditable = result.isEditable;
    event.location = result.location;
    event.notes = result.notes;
    event.url = result.url;
    return event;
}

} // namespace brisvane
