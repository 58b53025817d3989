/*
 * Maps each way an event write can fail to one sentence for the user, through a single switch that
 * keeps no state.
 */
#include "editor/MacCalendarSaveError.h"

namespace brisvane {

QString message(MacCalendarSaveError error)
{
    // There is no default case, so a compiler that checks enum switches can point out an error
    // added without a text.
    switch (error) {
    case MacCalendarSaveError::notAuthorized:
        return QStringLiteral("Calendar access is not authorized.");
    case MacCalendarSaveError::readOnly:
        return QStringLiteral("This calendar event is read-only.");
    case MacCalendarSaveError::missingEvent:
        return QStringLiteral("The calendar event could not be found.");
    case MacCalendarSaveError::invalidURL:
        return QStringLiteral("Enter a complete valid URL or leave the URL empty.");
    case MacCalendarSaveError::noWritableCalendar:
        return QStringLiteral("No writable calendar is available.");
    case MacCalendarSaveError::invalidDates:
        return QStringLiteral("The end must be after the start.");
    // One error stands for two bad inputs, the interval and the missing weekdays, so its text
    // names both.
    case MacCalendarSaveError::invalidRepeat:
        return QStringLiteral("Choose a positive repeat interval and at least one day for a weekly repeat.");
    case MacCalendarSaveError::invalidRepeatEnd:
        return QStringLiteral("Choose a repeat end on or after the first event, or a positive occurrence count.");
    case MacCalendarSaveError::invalidAlert:
        return QStringLiteral("Enter a valid alert date or a nonnegative number of minutes.");
    case MacCalendarSaveError::invalidTimeZone:
        return QStringLiteral("Choose a valid time zone.");
    case MacCalendarSaveError::unsupportedAvailability:
        return QStringLiteral("The selected calendar does not support this availability.");
    // validatedSpan() returns this when an existing repeating event comes without a chosen scope.
    case MacCalendarSaveError::occurrenceScopeRequired:
        return QStringLiteral("Choose whether to change this event or this and future events.");
    case MacCalendarSaveError::eventChanged:
        return QStringLiteral("This event changed while you were dragging it. Try again using its updated time.");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return QString();
}

} // namespace brisvane
