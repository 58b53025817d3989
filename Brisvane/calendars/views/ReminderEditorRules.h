#pragma once

#include "calendars/ReminderDraft.h"
#include "platform/calendarstore/StoreCalendar.h"

#include <QString>
#include <vector>

namespace brisvane {

// One row of the reminder form's "List" picker.
struct ReminderListRow
{
    QString title;
    QString identifier;
    bool operator==(const ReminderListRow &) const = default;
};

// "No writable lists" (the empty identifier) when no list is offered, then each offered list
// that allows changes, in the given order.
std::vector<ReminderListRow> reminderListRows(const std::vector<StoreCalendar> &calendars);

// Whether "Save Reminder" is offered: a title that is not blank and an offered list that
// allows changes. The due date is left to the save.
bool reminderCanSave(const ReminderDraft &draft, const std::vector<StoreCalendar> &calendars);

} // namespace brisvane
