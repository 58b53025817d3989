/*
 * Turns error codes and the count of unreadable events into the English sentences shown to the
 * user. CalendarStoreError::localizedDescription passes its code here, so each code's wording is
 * kept in this one place.
 */
#include "platform/calendarstore/CalendarStoreError.h"

namespace brisvane {

QString calendarStoreErrorMessage(CalendarStoreErrorCode code)
{
    using C = CalendarStoreErrorCode;
    // There is no default case, so a compiler that checks switches over enums can warn when a new
    // code has no message.
    switch (code) {
    case C::accessDenied: return QStringLiteral("Calendar access has not been granted.");
    case C::calendarNotFound: return QStringLiteral("The calendar could not be found.");
    case C::wrongEntityType: return QStringLiteral("This calendar can't hold this kind of item.");
    case C::calendarReadOnly: return QStringLiteral("This calendar is read-only.");
    case C::calendarImmutable: return QStringLiteral("This calendar can't be changed.");
    case C::eventNotFound: return QStringLiteral("The event could not be found.");
    case C::occurrenceNotFound: return QStringLiteral("This occurrence of the repeating event could not be found.");
    case C::reminderNotFound: return QStringLiteral("The reminder could not be found.");
    case C::invalidDate: return QStringLiteral("The item has a date that can't be stored.");
    // checkEvent gives this code only for an end earlier than the start, not for an event of zero
    // length.
    case C::datesInverted: return QStringLiteral("The event ends before it starts.");
    case C::invalidTimeZone: return QStringLiteral("The event's time zone is not known.");
    case C::invalidRecurrenceRule: return QStringLiteral("The repeat rule is not valid.");
    case C::occurrenceCalendarChange:
        return QStringLiteral("One occurrence of a repeating event can't move to another calendar.");
    case C::invalidDateComponents: return QStringLiteral("The reminder's due date is not a valid date.");
    case C::storageFailure: return QStringLiteral("The calendar store could not be written.");
    case C::newerVersion:
        return QStringLiteral("The calendar store was made by a newer version of Brisvane and can't be opened.");
    case C::corrupt: return QStringLiteral("The calendar store file is damaged and can't be read.");
    // The general failure to open; the four codes after it also name a cause.
    case C::cannotOpen: return QStringLiteral("The calendar store could not be opened.");
    case C::cannotOpenReadOnly: return QStringLiteral("The calendar store could not be opened: its folder or file is read-only.");
    case C::cannotOpenLocked: return QStringLiteral("The calendar store could not be opened: it is locked by another program.");
    case C::cannotOpenDenied: return QStringLiteral("The calendar store could not be opened: permission to open it was denied.");
    case C::cannotOpenDisk:
        return QStringLiteral("The calendar store could not be opened: the disk could not be read or is full.");
    // Names the journal file because the user has to move it by hand before the store will open.
    case C::foreignJournal:
        return QStringLiteral("The calendar store's journal belongs to another store. Nothing was changed; "
                              "move calendar.sqlite-wal aside to open the store.");
    // Concerns the whole store file, while calendarReadOnly speaks of a single calendar.
    case C::storeReadOnly: return QStringLiteral("The calendar store file is read-only: changes can't be saved.");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. It gives
    // the text of storageFailure, which is also the default code of a CalendarStoreError.
    return QStringLiteral("The calendar store could not be written.");
}

QString unreadableEventsMessage(int count)
{
    // Only 1 takes the singular. Any other count goes into the plural, so 3 gives "3 events in the
    // calendar store" and 0 gives "0 events"; a caller with nothing to report should not ask for
    // the message.
    if (count == 1)
        return QStringLiteral("1 event in the calendar store could not be read and is not shown.");
    return QStringLiteral("%1 events in the calendar store could not be read and are not shown.").arg(count);
}

} // namespace brisvane
