#pragma once

#include "credentials/CalendarIdentityError.h"
#include "preferences/BrisvaneSkyPreferences.h"
#include "preferences/CalendarSettingsValidationError.h"
#include "preferences/CalendarYearPreferences.h"

#include <QString>
#include <optional>
#include <variant>

namespace brisvane {

// A refusal of portable settings: the account's error, or the year's or sky's own.
using CalendarPreferencesError = std::variant<CalendarIdentityError, CalendarSettingsValidationError>;

// The settings that travel with the user's account.
struct CalendarPortablePreferences
{
    QString weekStart;
    bool showGregorianDates = false;
    bool showRunes = false;
    bool showWeatherInCalendar = true;
    QString appIconAppearance;
    QString fullMoonHue;
    std::optional<CalendarYearPreferences> year;
    std::optional<BrisvaneSkyPreferences> sky;

    // The words the account accepts, then the year and sky rules; none when all pass.
    std::optional<CalendarPreferencesError> validate() const;

    bool operator==(const CalendarPortablePreferences &) const = default;
};

} // namespace brisvane
