#pragma once

#include "core/Instant.h"
#include "core/Result.h"
#include "editor/AdvancedEventEdit.h"
#include "editor/CalendarSaveError.h"
#include "platform/calendarstore/StoreEvent.h"

#include <QTimeZone>
#include <QUrl>
#include <concepts>
#include <optional>

namespace brisvane {

// Anything that takes the four advanced values of an event; StoreEvent does.
template <typename T>
concept AdvancedEventTarget = requires(T &target)
{
    target.recurrenceRules = QList<RecurrenceRule>();
    target.alarms = QList<Alarm>();
    target.timeZone = std::optional<QString>();
    target.availability = EventAvailability::busy;
};

// A validated edit whose values can be written to a store event as they are.
struct PreparedEventEdit
{
    Instant start;
    Instant end; // always after start
    std::optional<QUrl> url; // none clears the link
    std::optional<QList<RecurrenceRule>> recurrenceRules; // none keeps; empty removes
    std::optional<QList<Alarm>> alarms; // none keeps; empty removes
    bool replacesTimeZone = false;
    std::optional<QString> timeZone; // zone identifier; none is floating
    std::optional<EventAvailability> availability; // none keeps

    // Checks link, zone, dates, repeat, alerts and availability in that order and reports the
    // first failure. `originalTimeZone` is the stored event's zone (none for floating or new);
    // `supportedAvailability` is the target calendar's availabilityMask bits.
    static Result<PreparedEventEdit, CalendarSaveError> prepare(Instant start, Instant end, bool allDay, const QString &rawURL,
                                                                const AdvancedEventEdit &edit,
                                                                const std::optional<QString> &originalTimeZone,
                                                                int supportedAvailability);

    template <AdvancedEventTarget Target>
    void applyAdvanced(Target &target) const
    {
        if (recurrenceRules)
            target.recurrenceRules = *recurrenceRules;
        if (alarms)
            target.alarms = *alarms;
        if (replacesTimeZone)
            target.timeZone = timeZone;
        if (availability)
            target.availability = *availability;
    }

    // Midnight in `to` of the calendar date that `t` has in `from`; `t` itself when not finite
    // or when `to` has no such day.
    static Instant civilDate(Instant t, const QTimeZone &from, const QTimeZone &to);

    bool operator==(const PreparedEventEdit &) const = default;
};

} // namespace brisvane
