#pragma once

#include "platform/calendarstore/StoreEvent.h"

#include <QStringList>
#include <QTimeZone>
#include <optional>

namespace brisvane {

// Read-only English summaries of a stored event's advanced fields. Only dates and alarm
// minutes follow the user's locale.
struct EventAdvancedMetadata
{
    QStringList repeats{}; // one per recurrence rule, in the store's order
    QStringList alerts{}; // one per alarm, in the store's order
    std::optional<QString> timeZoneIdentifier{}; // none for floating local time
    bool isRecurring = false; // has rules or is a detached occurrence
    QString organizer{};
    QStringList attendees{}; // "name · response"
    QString availability = QStringLiteral("Not specified");

    static EventAdvancedMetadata read(const StoreEvent &event);

    // A `timeZone` of none means the system's current zone.
    static QString recurrenceSummary(const RecurrenceRule &rule, const std::optional<QTimeZone> &timeZone);
    static QString alarmSummary(const Alarm &alarm, const std::optional<QTimeZone> &timeZone);
    static QString participantName(const Participant &participant);
    static QString participantStatus(ParticipantStatus status);
    static QString availabilitySummary(EventAvailability availability);
    // 1 is Sunday ... 7 is Saturday; numbers outside are clamped.
    static QString weekdayName(int weekday);

    QString repeatSummary() const;
    QString alertSummary() const;
    QString timeZoneSummary() const;

    bool operator==(const EventAdvancedMetadata &) const = default;
};

} // namespace brisvane
