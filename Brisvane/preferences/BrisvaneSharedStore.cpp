/*
 * Chooses the store shared with the widget and moves weather and presentation settings in and out
 * of it. Weather is read and written under one key, and a record that cannot be decoded counts as
 * no weather.
 */
#include "preferences/BrisvaneSharedStore.h"

namespace brisvane::BrisvaneSharedStore {

UserDefaults &defaults()
{
    if (UserDefaults *suite = UserDefaults::suite(suiteName))
        return *suite;
    return UserDefaults::standard();
}

std::optional<BrisvaneWidgetWeather> widgetWeather(const UserDefaults &store)
{
    const auto bytes = store.data(weatherKey);
    if (!bytes)
        return std::nullopt;
    auto weather = readWidgetWeather(*bytes);
    if (!weather.ok())
        return std::nullopt;
    return std::move(weather).value();
}

void storeWidgetWeather(const std::optional<BrisvaneWidgetWeather> &weather, UserDefaults &store)
{
    // No weather and a failed encoding both end up as none here, so both take the removal branch.
    const auto bytes = weather ? encodeWidgetWeather(*weather) : std::nullopt;
    if (bytes)
        store.setData(weatherKey, *bytes);
    else
        store.remove(weatherKey);
}

void migratePresentationPreferencesFromStandard(UserDefaults &standard, UserDefaults &target)
{
    for (QLatin1StringView key : {showGregorianDatesKey, showRunesKey, weekStartKey, appIconAppearanceKey, fullMoonHueKey}) {
        // A value already in the target wins, so a repeated call does not overwrite it. If both
        // arguments are the same store, nothing is copied.
        if (target.contains(key))
            continue;
        const QVariant value = standard.value(key);
        if (value.isValid())
            target.setValue(key, value);
    }
    target.setBool(showRunesKey, false);
}

} // namespace brisvane::BrisvaneSharedStore
