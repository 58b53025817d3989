#pragma once

#include "calendars/MacCalendarColor.h"
#include "core/Result.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/StoreCalendar.h"

#include <QString>

namespace brisvane {

enum class MacCalendarPropertyError { missing, immutable, emptyTitle, changed };
QString message(MacCalendarPropertyError error);

// The editable title and colour of one calendar or reminder list, beside their starting
// values and the calendar's read-only facts.
struct MacCalendarEditDraft
{
    QString id;
    EntityType entityType = EntityType::event;
    QString originalTitle;
    MacCalendarColor originalColor;
    QString sourceName; // the account's title, "Local" when none
    QString typeName;
    bool isImmutable = false;
    bool isSubscribed = false;
    bool allowsEvents = true;
    QString title;
    MacCalendarColor color;

    MacCalendarEditDraft() = default;
    MacCalendarEditDraft(const StoreCalendar &calendar, EntityType shownAs);

    bool hasChanges() const;
    // Checks the draft against the stored calendar and changes its title and colour in
    // memory; the caller commits.
    Result<Done, MacCalendarPropertyError> apply(StoreCalendar &calendar) const;

    bool operator==(const MacCalendarEditDraft &) const = default;
};

} // namespace brisvane
