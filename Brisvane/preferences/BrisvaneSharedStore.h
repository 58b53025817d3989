#pragma once

#include "platform/defaults/UserDefaults.h"
#include "preferences/BrisvaneWidgetWeather.h"

#include <QLatin1StringView>
#include <optional>

namespace brisvane::BrisvaneSharedStore {

// The store shared with the widget program, and the keys the presentation settings use.
inline constexpr QLatin1StringView suiteName("group.com.fenwarden.brisvane");
inline constexpr QLatin1StringView weatherKey("brisvane.widget-weather.v1");
inline constexpr QLatin1StringView liveIconWidgetKind("BrisvaneLiveIconWidget");
inline constexpr QLatin1StringView calendarAppearanceKey("calendarAppearance");
inline constexpr QLatin1StringView showGregorianDatesKey("showGregorianDates");
inline constexpr QLatin1StringView fullMoonHueKey("fullMoonHue");
inline constexpr QLatin1StringView showRunesKey("showRunes");
inline constexpr QLatin1StringView weekStartKey("lunarWeekStart");
inline constexpr QLatin1StringView appIconAppearanceKey("appIconAppearance");

// The application-group store, or the standard store when the suite cannot be opened.
// Looked up on every call.
UserDefaults &defaults();

// The stored record; none when it is missing or unreadable. Never writes.
std::optional<BrisvaneWidgetWeather> widgetWeather(const UserDefaults &store = defaults());
// Stores the record, or removes it for none or when it cannot be encoded, so an older
// record is never left behind.
void storeWidgetWeather(const std::optional<BrisvaneWidgetWeather> &weather, UserDefaults &store = defaults());

// Copies the presentation settings the target lacks from the standard store, then turns
// the runes off in the target.
void migratePresentationPreferencesFromStandard(UserDefaults &standard = UserDefaults::standard(),
                                                UserDefaults &target = defaults());

} // namespace brisvane::BrisvaneSharedStore
