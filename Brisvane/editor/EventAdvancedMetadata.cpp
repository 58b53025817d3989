/*
 * Turns one stored event into English display strings. The read method is the single pass that
 * fills the fields, handing rules and alarms to recurrenceSummary and alarmSummary and people and
 * codes to the static helpers here. The three const summary methods then work from the filled
 * fields alone, joining lists with semicolons or choosing a fallback text when there is nothing to
 * show.
 */
#include "editor/EventAdvancedMetadata.h"

#include "editor/KnownTimeZone.h"

#include <algorithm>
#include <array>

namespace brisvane {

EventAdvancedMetadata EventAdvancedMetadata::read(const StoreEvent &event)
{
    // A stored zone the database does not name is shown like a floating one.
    const std::optional<QTimeZone> zone = knownTimeZone(event.timeZone);
    EventAdvancedMetadata metadata;
    for (const RecurrenceRule &rule : event.recurrenceRules)
        metadata.repeats.append(recurrenceSummary(rule, zone));
    for (const Alarm &alarm : event.alarms)
        metadata.alerts.append(alarmSummary(alarm, zone));
    // Kept exactly as stored, so timeZoneSummary still names a zone that the lookup above could
    // not resolve.
    metadata.timeZoneIdentifier = event.timeZone;
    // A detached occurrence may carry no rules itself; this flag lets repeatSummary tell it from
    // an event that does not repeat.
    metadata.isRecurring = event.hasRecurrenceRules() || event.isDetached;
    metadata.organizer = event.organizer ? participantName(*event.organizer) : QString();
    for (const Participant &attendee : event.attendees)
        metadata.attendees.append(participantName(attendee) + QStringLiteral(" · ") +
                                  participantStatus(attendee.participantStatus));
    metadata.availability = availabilitySummary(event.availability);
    return metadata;
}

QString EventAdvancedMetadata::participantName(const Participant &participant)
{
    QString address = participant.url.toString(QUrl::FullyEncoded);
    // QUrl keeps schemes in lower case, so the case-sensitive match finds the prefix.
    address.remove(QStringLiteral("mailto:"), Qt::CaseSensitive);
    if (participant.name && !participant.name->isEmpty()) {
        if (*participant.name == address)
            return address;
        return *participant.name + QStringLiteral(" (") + address + QLatin1Char(')');
    }
    return address;
}

QString EventAdvancedMetadata::participantStatus(ParticipantStatus status)
{
    switch (status) {
    case ParticipantStatus::pending: return QStringLiteral("Not responded");
    case ParticipantStatus::accepted: return QStringLiteral("Accepted");
    case ParticipantStatus::declined: return QStringLiteral("Declined");
    case ParticipantStatus::tentative: return QStringLiteral("Maybe");
    case ParticipantStatus::delegated: return QStringLiteral("Delegated");
    case ParticipantStatus::completed: return QStringLiteral("Completed");
    case ParticipantStatus::inProcess: return QStringLiteral("In progress");
    // Leaves the switch for the shared fallback, which also covers values outside the enum. With
    // no default label, a compiler can warn about a newly added status.
    case ParticipantStatus::unknown: break;
    }
    return QStringLiteral("No response information");
}

QString EventAdvancedMetadata::availabilitySummary(EventAvailability availability)
{
    switch (availability) {
    case EventAvailability::notSupported: return QStringLiteral("Not provided by this calendar");
    case EventAvailability::busy: return QStringLiteral("Busy");
    case EventAvailability::free: return QStringLiteral("Free");
    case EventAvailability::tentative: return QStringLiteral("Tentative");
    case EventAvailability::unavailable: return QStringLiteral("Unavailable");
    }
    return QStringLiteral("Not specified");
}

QString EventAdvancedMetadata::weekdayName(int weekday)
{
    // Index 0 is Sunday, hence the subtraction below: 1 gives index 0, 7 gives index 6, while 0
    // clamps to Sunday and 9 to Saturday.
    static const std::array<const char *, 7> names{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return QString::fromLatin1(names[std::clamp(weekday - 1, 0, 6)]);
}

QString EventAdvancedMetadata::repeatSummary() const
{
    // Rule texts win; isRecurring matters only when the list is empty.
    if (!repeats.isEmpty())
        return repeats.join(QStringLiteral("; "));
    return isRecurring ? QStringLiteral("Occurrence of a repeating event") : QStringLiteral("Never");
}

QString EventAdvancedMetadata::alertSummary() const
{
    return alerts.isEmpty() ? QStringLiteral("None") : alerts.join(QStringLiteral("; "));
}

QString EventAdvancedMetadata::timeZoneSummary() const
{
    return timeZoneIdentifier.value_or(QStringLiteral("Floating local time"));
}

} // namespace brisvane
