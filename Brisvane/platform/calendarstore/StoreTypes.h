#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace brisvane {

// The numbers below are the ones the calendar model stores and compares; keep them.

enum class EntityType { event = 0, reminder = 1 };

enum class AuthorizationStatus { notDetermined = 0, restricted = 1, denied = 2, fullAccess = 3, writeOnly = 4 };

enum class Span { thisEvent = 0, futureEvents = 1 };

enum class CalendarType { local = 0, calDAV = 1, exchange = 2, subscription = 3, birthday = 4 };

enum class EventAvailability { notSupported = -1, busy = 0, free = 1, tentative = 2, unavailable = 3 };

// Bits of a calendar's supported availabilities.
namespace availabilityMask {
inline constexpr int none = 0;
inline constexpr int busy = 1;
inline constexpr int free = 2;
inline constexpr int tentative = 4;
inline constexpr int unavailable = 8;
inline constexpr int all = busy | free | tentative | unavailable;
} // namespace availabilityMask

enum class EventStatus { none = 0, confirmed = 1, tentative = 2, canceled = 3 };

enum class ParticipantStatus {
    unknown = 0,
    pending = 1,
    accepted = 2,
    declined = 3,
    tentative = 4,
    delegated = 5,
    completed = 6,
    inProcess = 7
};

enum class AlarmType { display = 0, audio = 1, procedure = 2, email = 3 };

enum class AlarmProximity { none = 0, enter = 1, leave = 2 };

enum class RecurrenceFrequency { daily = 0, weekly = 1, monthly = 2, yearly = 3 };

// sRGB components, 0 to 1.
struct CalendarColor
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool operator==(const CalendarColor &) const = default;
};

} // namespace brisvane
