#pragma once

#include "account/CalendarPortablePreferences.h"

#include <optional>

namespace brisvane {

class BrisvaneBackgroundModel;
class WindowSettings;
class YearCountModel;

// A window's settings, year count and sky in the form the account carries. A stored setting
// the account would refuse (a week start of "friday", a tint of "gold") is sent as its
// default, and a year or sky value that fails its own rules is left out, so one bad value
// cannot stop every other setting from travelling.
CalendarPortablePreferences portablePreferences(const WindowSettings &settings, const YearCountModel &yearCount,
                                                const BrisvaneBackgroundModel &sky, bool showRunes = false);

// Takes settings that came from the account: validated as a whole first (nothing changes on
// a refusal), then the year count, the sky and the five stored settings. The incoming runes
// flag is ignored; an absent year or sky leaves that model as it is.
std::optional<CalendarPreferencesError> applyPortablePreferences(const CalendarPortablePreferences &preferences,
                                                                 WindowSettings &settings, YearCountModel &yearCount,
                                                                 BrisvaneBackgroundModel &sky);

} // namespace brisvane
