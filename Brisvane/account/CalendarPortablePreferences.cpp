/*
 * Checks, codes and merges the preferences kept under one key of the account's settings document.
 * Reading with from() goes through fromAccountJson, which checks types, and then validate, which
 * checks values; mergingInto runs validate first and then lays the encoded form over what is
 * stored. toJson and fromJson handle the stored form and hand year and sky to their own writers
 * and readers. Refusals are returned as values, and the first one found ends the work.
 */
#include "account/CalendarPortablePreferences.h"

#include "account/CalendarSettingsMerge.h"
#include "core/BrisvaneAppearance.h"

namespace brisvane {

std::optional<CalendarPreferencesError> CalendarPortablePreferences::validate() const
{
    // Matching is exact, so "Monday" is refused. In fullMoonHue::fromString the name before "::"
    // is looked up among namespaces and types only, so the member of the same name does not hide
    // it.
    const bool wordsValid = (weekStart == QLatin1String("monday") || weekStart == QLatin1String("sunday")) &&
        (appIconAppearance == QLatin1String("plain") || appIconAppearance == QLatin1String("northernLights")) &&
        fullMoonHue::fromString(fullMoonHue).has_value();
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

std::optional<QJsonObject> CalendarPortablePreferences::toJson() const
{
    QJsonObject out{
        {QStringLiteral("weekStart"), weekStart},
        {QStringLiteral("showGregorianDates"), showGregorianDates},
        {QStringLiteral("showRunes"), showRunes},
        {QStringLiteral("showWeatherInCalendar"), showWeatherInCalendar},
        {QStringLiteral("appIconAppearance"), appIconAppearance},
        {QStringLiteral("fullMoonHue"), fullMoonHue},
    };
    if (year)
        out.insert(QStringLiteral("year"), writeCalendarYearPreferences(*year));
    if (sky) {
        // A sky that cannot be written fails the whole object, because leaving it out would read
        // back as preferences without a sky.
        const auto written = writeSkyPreferences(*sky);
        if (!written)
            return std::nullopt;
        out.insert(QStringLiteral("sky"), *written);
    }
    return out;
}

Result<CalendarPortablePreferences, json::JsonError> CalendarPortablePreferences::fromJson(const QJsonValue &value,
                                                                                           const QString &path)
{
    json::ObjectReader reader(value, path);
    // A weekStart of "friday" reads without error: presence and type are checked here, and the
    // accepted words wait for validate.
    CalendarPortablePreferences out{
        .weekStart = reader.string(QLatin1StringView("weekStart")),
        .showGregorianDates = reader.boolean(QLatin1StringView("showGregorianDates")),
        .showRunes = reader.boolean(QLatin1StringView("showRunes")),
        .showWeatherInCalendar = reader.boolean(QLatin1StringView("showWeatherInCalendar")),
        .appIconAppearance = reader.string(QLatin1StringView("appIconAppearance")),
        .fullMoonHue = reader.string(QLatin1StringView("fullMoonHue")),
        .year = reader.optionalNested<CalendarYearPreferences>(QLatin1StringView("year"), readCalendarYearPreferences),
        .sky = reader.optionalNested<BrisvaneSkyPreferences>(QLatin1StringView("sky"), readSkyPreferences),
    };
    if (!reader.ok())
        return Result<CalendarPortablePreferences, json::JsonError>::failure(reader.error());
    return out;
}

std::optional<CalendarAccountJSON> CalendarPortablePreferences::toAccountJson() const
{
    const auto written = toJson();
    if (!written)
        return std::nullopt;
    auto value = CalendarAccountJSON::fromJson(*written);
    if (!value.ok())
        return std::nullopt;
    return std::move(value).value();
}

Result<CalendarPortablePreferences, json::JsonError>
CalendarPortablePreferences::fromAccountJson(const CalendarAccountJSON &value)
{
    return fromJson(value.toJson());
}

Result<CalendarAccountJSON::Object, CalendarPreferencesError>
CalendarPortablePreferences::mergingInto(const CalendarAccountJSON::Object &values) const
{
    using Out = Result<CalendarAccountJSON::Object, CalendarPreferencesError>;
    if (const auto error = validate())
        return Out::failure(*error);
    const auto encoded = toAccountJson();
    if (!encoded)
        return Out::failure(CalendarIdentityError::settings);
    // With nothing stored, the merge starts from an empty object, so both cases share one path.
    CalendarAccountJSON existing{CalendarAccountJSON::Object{}};
    if (const auto found = values.constFind(kValuesKey); found != values.cend()) {
        // A stored null counts as present and has no object payload, so it is refused rather than
        // overwritten.
        if (!found.value().object())
            return Out::failure(CalendarIdentityError::settings);
        existing = found.value();
    }
    // The merge goes into a copy, and values stays as passed. A year or sky that is none is absent
    // from encoded, so there is nothing to lay over a stored one.
    CalendarAccountJSON::Object out = values;
    out.insert(kValuesKey, deepMerge(existing, *encoded));
    return out;
}

Result<std::optional<CalendarPortablePreferences>, CalendarSettingsError>
CalendarPortablePreferences::from(const CalendarAccountJSON::Object &values)
{
    using Out = Result<std::optional<CalendarPortablePreferences>, CalendarSettingsError>;
    const auto found = values.constFind(kValuesKey);
    // A missing entry is a success holding none, which a caller can tell from a failure.
    if (found == values.cend())
        return std::optional<CalendarPortablePreferences>();
    auto read = fromAccountJson(found.value());
    if (!read.ok())
        return Out::failure(read.error());
    // settingsError widens the two-way refusal into the three-way variant that can also carry a
    // JsonError.
    if (const auto error = read.value().validate())
        return Out::failure(settingsError(*error));
    return std::optional<CalendarPortablePreferences>(std::move(read).value());
}

} // namespace brisvane
