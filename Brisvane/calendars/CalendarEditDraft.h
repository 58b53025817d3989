#pragma once

#include "calendars/CalendarDisplayColor.h"
#include "core/Result.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/StoreCalendar.h"

#include <QString>

namespace brisvane {

enum class CalendarPropertyError { missing, immutable, emptyTitle, changed };
QString message(CalendarPropertyError error);

// The editable title and colour of one calendar or reminder list, beside their starting
// values and the calendar's read-only facts.
struct CalendarEditDraft
{
    QString id;
    EntityType entityType = EntityType::event;
    QString originalTitle;
    CalendarDisplayColor originalColor;
    QString sourceName; // the account's title, "Local" when none
    QString typeName;
    bool isImmutable = false;
    bool isSubscribed = false;
    bool allowsEvents = true;
    QString title;
    CalendarDisplayColor color;

    CalendarEditDraft() = default;
    CalendarEditDraft(const StoreCalendar &calendar, EntityType shownAs);

    bool hasChanges() const;
    // Checks the draft against the stored calendar and changes its title and colour in
    // memory; the caller commits.
    Result<Done, CalendarPropertyError> apply(StoreCalendar &calendar) const;

    bool operator==(const CalendarEditDraft &) const = default;
};

} // namespace brisvane
