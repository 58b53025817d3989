#pragma once

#include <QString>
#include <array>

namespace brisvane {

// The one error of every event write (save, delete, dragged time change).
enum class CalendarSaveError {
    notAuthorized,
    readOnly,
    missingEvent,
    invalidURL,
    noWritableCalendar,
    invalidDates,
    invalidRepeat,
    invalidRepeatEnd,
    invalidAlert,
    invalidTimeZone,
    unsupportedAvailability,
    occurrenceScopeRequired,
    eventChanged,
};

inline constexpr std::array<CalendarSaveError, 13> allCalendarSaveErrors{
    CalendarSaveError::notAuthorized,
    CalendarSaveError::readOnly,
    CalendarSaveError::missingEvent,
    CalendarSaveError::invalidURL,
    CalendarSaveError::noWritableCalendar,
    CalendarSaveError::invalidDates,
    CalendarSaveError::invalidRepeat,
    CalendarSaveError::invalidRepeatEnd,
    CalendarSaveError::invalidAlert,
    CalendarSaveError::invalidTimeZone,
    CalendarSaveError::unsupportedAvailability,
    CalendarSaveError::occurrenceScopeRequired,
    CalendarSaveError::eventChanged,
};

// The fixed English text shown to the user.
QString message(CalendarSaveError error);

} // namespace brisvane
