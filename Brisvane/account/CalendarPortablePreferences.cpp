#include "account/CalendarPortablePreferences.h"

#include "core/BrisvaneAppearance.h"

namespace brisvane {

std::optional<CalendarPreferencesError> CalendarPortablePreferences::validate() const
{
    const bool wordsValid = (weekStart == QLatin1String("monday") || weekStart == QLatin1String("sunday"))
        && (appIconAppearance == QLatin1String("plain") || appIconAppearance == QLatin1String("northernLights"))
        && fullMoonHue::fromString(fullMoonHue).has_value();
    if (!wordsValid)
        return CalendarIdentityError::settings;
    if (year)
        if (const auto error = year->validate())
            return *error;
    if (sky)
        if (const auto error = sky->validate())
            return *error;
    return std::nullopt;
}

} // namespace brisvane
