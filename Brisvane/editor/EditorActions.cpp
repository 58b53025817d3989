/*
 * Works out an event card's buttons and delete question from a few flags, keeping no state. The
 * scope in a DeleteChoice, not its label, carries what to delete.
 */
#include "editor/EditorActions.h"

namespace brisvane::editoractions {

BarState barState(bool isReadOnly, bool isExistingEvent, bool hasCalendars)
{
    BarState bar;
    bar.dismissLabel = isReadOnly ? QStringLiteral("Close") : QStringLiteral("Cancel");
    bar.showsDelete = !isReadOnly && isExistingEvent;
    bar.showsSave = !isReadOnly;
    bar.saveLabel = isExistingEvent ? QStringLiteral("Save Event") : QStringLiteral("Add Event");
    // Built on showsSave, so a read-only draft can't be saved even when calendars exist.
    bar.canSave = bar.showsSave && hasCalendars;
    return bar;
}

std::vector<DeleteChoice> deleteChoices(bool isRecurring)
{
    if (!isRecurring)
        return {{QStringLiteral("Delete event"), OccurrenceScope::thisEvent}};
    return {{QStringLiteral("Delete this event only"), OccurrenceScope::thisEvent},
            {QStringLiteral("Delete this and future events"), OccurrenceScope::futureEvents}};
}

QString deleteMessage(bool isRecurring, const QString &calendarName)
{
    if (isRecurring)
        return QStringLiteral("This is a repeating event. Delete only this occurrence, or this occurrence and all "
                              "future ones. Earlier occurrences will stay.");
    // With no name the question ends "from its calendar?" instead of leaving a gap before the
    // question mark.
    const QString name = calendarName.isEmpty() ? QStringLiteral("its calendar") : calendarName;
    return QStringLiteral("Are you sure you want to delete this event from ") + name + QLatin1Char('?');
}

} // namespace brisvane::editoractions
