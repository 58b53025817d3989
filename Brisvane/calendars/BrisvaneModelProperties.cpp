#include "calendars/BrisvaneModel.h"

#include "platform/workspace/Workspace.h"

#include <algorithm>

namespace brisvane {

Result<Done, WriteError> BrisvaneModel::saveCalendarProperties(const CalendarEditDraft &draft)
{
    using Outcome = Result<Done, WriteError>;
    const bool hasAccess = draft.entityType == EntityType::reminder ? hasReminderAccess() : hasCalendarAccess();
    if (!hasAccess)
        return Outcome::failure({CalendarSaveError::notAuthorized});

    CalendarStore &store = eventStore();
    std::optional<StoreCalendar> calendar = store.calendarWithIdentifier(draft.id);
    if (!calendar)
        return Outcome::failure({CalendarPropertyError::missing});
    const auto ofType = store.calendars(draft.entityType);
    if (std::none_of(ofType.begin(), ofType.end(), [&](const StoreCalendar &c) { return c.calendarIdentifier == draft.id; }))
        return Outcome::failure({CalendarPropertyError::missing});
    if (!draft.hasChanges())
        return Done{};

    // The calendar is a copy here: a refused commit leaves the stored one as it was.
    if (const auto applied = draft.apply(*calendar); !applied.ok())
        return Outcome::failure({applied.error()});
    if (const auto saved = store.saveCalendar(*calendar); !saved.ok())
        return Outcome::failure({saved.error()});

    Q_EMIT calendarsChanged();
    searchEvents();
    startDetached([this]() -> QCoro::Task<> {
        QPointer<BrisvaneModel> self(this);
        co_await refreshCalendarEvents();
        if (self)
            co_await refreshReminders();
    });
    return Done{};
}

void BrisvaneModel::openReminder(const CalendarReminder &)
{
    // No program here opens a reminder by a link, so none is handed on. The desktop's calendar
    // program lists the desktop store's reminders as tasks, though not at one of them;
    // Brisvane's own reminders are in no other program.
    if (eventStore().holdsDesktopCalendars())
        workspace().openApplication(QStringLiteral("com.apple.reminders"));
}

} // namespace brisvane
