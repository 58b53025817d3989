#pragma once

#include <QString>
#include <array>

namespace brisvane {

// The one error of every event write (save, delete, dragged time change).
enum class MacCalendarSaveError {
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

inline constexpr std::array<MacCalendarSaveError, 13> allMacCalendarSaveErrors{
    MacCalendarSaveError::notAuthorized,
    MacCalendarSaveError::readOnly,
    MacCalendarSaveError::missingEvent,
    MacCalendarSaveError::invalidURL,
    MacCalendarSaveError::noWritableCalendar,
    MacCalendarSaveError::invalidDates,
    MacCalendarSaveError::invalidRepeat,
    MacCalendarSaveError::invalidRepeatEnd,
    MacCalendarSaveError::invalidAlert,
    MacCalendarSaveError::invalidTimeZone,
    MacCalendarSaveError::unsupportedAvailability,
    MacCalendarSaveError::occurrenceScopeRequired,
    MacCalendarSaveError::eventChanged,
};

// The fixed English text shown to the user.
QString message(MacCalendarSaveError error);

} // namespace brisvane
