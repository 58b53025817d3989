/*
 * Translates between a window's live settings and the record an account carries, in both
 * directions. portablePreferences reads the three models into a fresh record;
 * applyPortablePreferences checks a received record and hands its parts back to the same models.
 * Both treat validate() as giving an error or nothing, so an empty result means the value may be
 * used.
 */
#include "app/shell/AccountPreferenceBridge.h"

#include "app/shell/WindowSettings.h"
#include "preferences/BrisvaneBackgroundModel.h"
#include "preferences/YearCountModel.h"

namespace brisvane {

namespace {
// One look has two names: a window stores "aurora" while the account carries "northernLights";
// "plain" is the same in both. Each function below maps the name, since neither side's spelling is
// passed through as it is.
const QString kAurora = QStringLiteral("aurora");
const QString kPlain = QStringLiteral("plain");
const QString kNorthernLights = QStringLiteral("northernLights");
} // namespace

CalendarPortablePreferences portablePreferences(const WindowSettings &settings, const YearCountModel &yearCount,
                                                const BrisvaneBackgroundModel &sky, bool showRunes)
{
    CalendarPortablePreferences out;
    out.weekStart = lunarWeekStart::toString(settings.parsedWeekStart());
    out.showGregorianDates = settings.showGregorianDates();
    out.showRunes = showRunes;
    out.showWeatherInCalendar = settings.showWeather();
    // Anything other than "aurora", an unknown text included, travels as "plain".
    out.appIconAppearance = settings.iconAppearance() == kAurora ? kNorthernLights : kPlain;
    out.fullMoonHue = fullMoonHue::toString(settings.fullMoonHue());
    const CalendarYearPreferences year = yearCount.accountPreferences();
    if (!year.validate())
        out.year = year;
    const BrisvaneSkyPreferences skyPreferences = sky.accountPreferences();
    if (!skyPreferences.validate())
        out.sky = skyPreferences;
    return out;
}

std::optional<CalendarPreferencesError> applyPortablePreferences(const CalendarPortablePreferences &preferences,
                                                                 WindowSettings &settings, YearCountModel &yearCount,
                                                                 BrisvaneBackgroundModel &sky)
{
    if (auto error = preferences.validate())
        return error;
    // A refusal by the model returns here, before the sky or any stored setting is touched.
    if (preferences.year)
        if (const auto error = yearCount.applyAccountPreferences(*preferences.year))
            return *error;
    if (preferences.sky)
        if (const auto error = sky.applyAccountPreferences(*preferences.sky))
            return *error;
    // No result is checked from here on, so these run after the steps that can refuse.
    settings.setWeekStart(preferences.weekStart);
    settings.setShowGregorianDates(preferences.showGregorianDates);
    settings.setShowWeather(preferences.showWeatherInCalendar);
    settings.setFullMoonHueRaw(preferences.fullMoonHue);
    settings.setIconAppearance(preferences.appIconAppearance == kNorthernLights ? kAurora : kPlain);
    return std::nullopt;
}

} // namespace brisvane
