/*
 * Decides which calendars a reminder form lists and whether its draft may be saved, accepting only
 * calendars that allow changes in both cases.
 */
#include "calendars/views/ReminderEditorRules.h"

#include <algorithm>

namespace brisvane {

std::vector<ReminderListRow> reminderListRows(const std::vector<StoreCalendar> &calendars)
{
    std::vector<ReminderListRow> rows;
    // Tests for no calendars at all: when some exist but none is writable, the result has no rows.
    if (calendars.empty())
        rows.push_back({QStringLiteral("No writable lists"), QString()});
    for (const StoreCalendar &calendar : calendars)
        if (calendar.allowsContentModifications)
            rows.push_back({calendar.title, calendar.calendarIdentifier});
    return rows;
}

bool reminderCanSave(const ReminderDraft &draft, const std::vector<StoreCalendar> &calendars)
{
    // A title of spaces alone trims to nothing and is refused.
    if (draft.title.trimmed().isEmpty())
        return false;
    return std::any_of(calendars.begin(), calendars.end(), [&](const StoreCalendar &c) {
        return c.calendarIdentifier == draft.calendarIdentifier && c.allowsContentModifications;
    });
}

} // namespace brisvane
