/*
 * Builds a reminder draft for a chosen day and writes a finished draft to the store. The draft
 * gets a list and a due date up front; saving then checks access, the draft's content and the list
 * in that order, and writes only when all three pass. After a write the selection follows the due
 * date and the reminders are read again in the background.
 */
#include "calendars/BrisvaneModel.h"

#include "core/CivilDays.h"

namespace brisvane {

ReminderDraft BrisvaneModel::makeReminderDraft(Instant projectionDay, bool hasTime) const
{
    const auto writable = writableReminderCalendars();
    const auto preferred = eventStore().defaultCalendarForNewReminders();
    // Points into writable, which therefore has to live until the identifier is copied below. It
    // stays null when no list can be written, and the draft then has an empty identifier.
    const StoreCalendar *chosen = nullptr;
    if (preferred) {
        for (const StoreCalendar &c : writable)
            if (c.calendarIdentifier == preferred->calendarIdentifier)
                chosen = &c;
    }
    if (!chosen && !writable.empty())
        chosen = &writable.front();

    ReminderDraft draft;
    draft.calendarIdentifier = chosen ? chosen->calendarIdentifier : QString();
    draft.hasTime = hasTime;
    if (hasTime) {
        draft.dueDate = projectionDay;
    } else {
        // A day without a time still gets an hour: 9:00 on that date in the model's calendar, or
        // the civil day itself if that instant cannot be made.
        const CivilCalendar modelCalendar = calendar();
        const Instant civil = CivilDays::civilDay(projectionDay, modelCalendar);
        draft.dueDate = modelCalendar.instant(modelCalendar.date(civil), 9, 0, 0).value_or(civil);
    }
    return draft;
}

Result<Done, WriteError> BrisvaneModel::saveReminder(const ReminderDraft &draft)
{
    using Outcome = Result<Done, WriteError>;
    CalendarStore &store = eventStore();
    setReminderAuthorization(store.authorizationStatus(EntityType::reminder));
    if (!hasReminderAccess())
        return Outcome::failure({ReminderSaveError::notAuthorized});

    const CivilCalendar modelCalendar = calendar();
    const auto prepared = PreparedReminder::prepare(draft, modelCalendar);
    if (!prepared.ok())
        return Outcome::failure({prepared.error()});

    std::optional<StoreCalendar> list;
    for (const StoreCalendar &c : writableReminderCalendars()) {
        if (c.calendarIdentifier == draft.calendarIdentifier) {
            list = c;
            break;
        }
    }
    // The list is looked up again at saving, since it may have become read-only or gone since the
    // draft was made.
    if (!list)
        return Outcome::failure({ReminderSaveError::noWritableList});

    StoreReminder reminder;
    reminder.calendarIdentifier = list->calendarIdentifier;
    prepared->apply(reminder);
    if (const auto saved = store.saveReminder(reminder); !saved.ok())
        return Outcome::failure({saved.error()});

    if (draft.hasDueDate)
        setSelectedDate(CivilDays::projectionDay(draft.dueDate, modelCalendar));
    startDetached([this] { return refreshReminders(); });
    return Done{};
}

} // namespace brisvane
