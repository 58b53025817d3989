/*
 * Turns each save error into the one sentence the user reads.
 */
#include "editor/CalendarSaveError.h"

namespace brisvane {

QString message(CalendarSaveError error)
{
    // There is no default label, so a compiler that checks enum switches can warn when a new error
    // has no text. The allCalendarSaveErrors array gets no such check and has to be extended by
    // hand, count included.
    switch (error) {
    case CalendarSaveError::notAuthorized: return QStringLiteral("Calendar access is not authorized.");
    case CalendarSaveError::readOnly: return QStringLiteral("This calendar event is read-only.");
    case CalendarSaveError::missingEvent: return QStringLiteral("The calendar event could not be found.");
    case CalendarSaveError::invalidURL: return QStringLiteral("Enter a complete valid URL or leave the URL empty.");
    case CalendarSaveError::noWritableCalendar: return QStringLiteral("No writable calendar is available.");
    case CalendarSaveError::invalidDates: return QStringLiteral("The end must be after the start.");
    // One error stands for two causes, so the text names both: the interval and the weekdays.
    case CalendarSaveError::invalidRepeat:
        return QStringLiteral("Choose a positive repeat interval and at least one day for a weekly repeat.");
    case CalendarSaveError::invalidRepeatEnd:
        return QStringLiteral("Choose a repeat end on or after the first event, or a positive occurrence count.");
    case CalendarSaveError::invalidAlert: return QStringLiteral("Enter a valid alert date or a nonnegative number of minutes.");
    case CalendarSaveError::invalidTimeZone: return QStringLiteral("Choose a valid time zone.");
    case CalendarSaveError::unsupportedAvailability:
        return QStringLiteral("The selected calendar does not support this availability.");
    case CalendarSaveError::occurrenceScopeRequired:
        return QStringLiteral("Choose whether to change this event or this and future events.");
    case CalendarSaveError::eventChanged:
        return QStringLiteral("This event changed while you were dragging it. Try again using its updated time.");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; the
    // result is a null string.
    return QString();
}

} // namespace brisvane
