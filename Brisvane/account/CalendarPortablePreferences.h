#pragma once

#include "account/CalendarAccountJSON.h"
#include "core/Result.h"
#include "core/StrictJson.h"
#include "credentials/CalendarIdentityError.h"
#include "preferences/BrisvaneSkyPreferences.h"
#include "preferences/CalendarSettingsValidationError.h"
#include "preferences/CalendarYearPreferences.h"

#include <QJsonObject>
#include <QString>
#include <optional>
#include <variant>

namespace brisvane {

// A refusal of portable settings: the account's error, or the year's or sky's own.
using CalendarPreferencesError = std::variant<CalendarIdentityError, CalendarSettingsValidationError>;
// A refusal of settings read from the account: a refusal as above, or text that does not decode.
using CalendarSettingsError = std::variant<CalendarIdentityError, CalendarSettingsValidationError, json::JsonError>;

inline CalendarSettingsError settingsError(const CalendarPreferencesError &error)
{
    return std::visit([](const auto &refusal) { return CalendarSettingsError(refusal); }, error);
}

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

    // The six words and switches always; year and sky only when present, never as null. None
    // when a sky number has no JSON form (validate() refuses such a value).
    std::optional<QJsonObject> toJson() const;
    // The six are required; a missing or null year or sky reads as none; unknown keys are ignored.
    static Result<CalendarPortablePreferences, json::JsonError> fromJson(const QJsonValue &value,
                                                                         const QString &path = QString());
    // The same value in the account's JSON form.
    std::optional<CalendarAccountJSON> toAccountJson() const;
    static Result<CalendarPortablePreferences, json::JsonError> fromAccountJson(const CalendarAccountJSON &value);

    static inline const QString kValuesKey = QStringLiteral("calendarPreferences");

    // A settings document's values with this value deep-merged under "calendarPreferences", so
    // that keys other clients keep there, and beside it, survive. Validates first; a present
    // "calendarPreferences" that is no object is refused with settings.
    Result<CalendarAccountJSON::Object, CalendarPreferencesError> mergingInto(const CalendarAccountJSON::Object &values) const;
    // The validated preferences of a settings document's values; none when it holds none.
    static Result<std::optional<CalendarPortablePreferences>, CalendarSettingsError>
    from(const CalendarAccountJSON::Object &values);

    bool operator==(const CalendarPortablePreferences &) const = default;
};

} // namespace brisvane
