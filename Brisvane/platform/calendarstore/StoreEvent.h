#pragma once

#include "core/Instant.h"
#include "platform/calendarstore/RecurrenceRule.h"
#include "platform/calendarstore/StoreTypes.h"

#include <QUrl>
#include <type_traits>
#include <vector>

namespace brisvane {

struct GeoLocation
{
    double latitude = 0;
    double longitude = 0;
    bool operator==(const GeoLocation &) const = default;
};

struct StructuredLocation
{
    std::optional<QString> title;
    std::optional<GeoLocation> geoLocation;
    double radius = 0; // metres
    bool operator==(const StructuredLocation &) const = default;
};

// Relative to the event start, at an absolute date, or by location with a proximity.
struct Alarm
{
    double relativeOffset = 0; // seconds; negative is before the start
    std::optional<Instant> absoluteDate;
    std::optional<StructuredLocation> structuredLocation;
    AlarmProximity proximity = AlarmProximity::none;
    AlarmType type = AlarmType::display;
    std::optional<QString> soundName;
    std::optional<QString> emailAddress;
    bool operator==(const Alarm &) const = default;
};

struct Participant
{
    std::optional<QString> name;
    QUrl url; // usually mailto:
    ParticipantStatus participantStatus = ParticipantStatus::unknown;
    bool isCurrentUser = false; // read only: set by the store from its user addresses
    bool operator==(const Participant &) const = default;
};

// One event, or one occurrence of a repeating event as a window query returns it.
struct StoreEvent
{
    QString eventIdentifier; // empty for an event not saved yet; shared by every occurrence
    QString calendarIdentifier;
    std::optional<QString> title;
    Instant start;
    Instant end;
    bool isAllDay = false;
    std::optional<QString> timeZone; // IANA identifier; none is floating local time
    std::optional<QString> location;
    std::optional<StructuredLocation> structuredLocation;
    std::optional<QString> notes;
    std::optional<QUrl> url;
    EventAvailability availability = EventAvailability::busy;
    EventStatus status = EventStatus::none;
    std::optional<Participant> organizer;
    QList<Participant> attendees;
    QList<Alarm> alarms;
    QList<RecurrenceRule> recurrenceRules; // the series' rules; none on a detached occurrence
    // Read only: the original start of this occurrence, which names it for saves and removes.
    std::optional<Instant> occurrenceDate;
    // Read only: the date-time the series' rule gives this occurrence (its recurrence id), as
    // wall-clock seconds on the series' clock (see WallClock.h). A clock change can move the
    // start but never this, so saves and removes find the occurrence by it.
    std::optional<double> recurrenceWall;
    bool isDetached = false; // read only

    bool hasRecurrenceRules() const { return !recurrenceRules.empty(); }
    bool operator==(const StoreEvent &) const = default;
};

// Window queries move thousands of these.
static_assert(std::is_nothrow_move_constructible_v<StoreEvent>);

} // namespace brisvane
