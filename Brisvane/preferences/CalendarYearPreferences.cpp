/*
 * Checks the year-count settings and converts them to and from JSON. validate() looks at the list
 * as a whole first, then at each era by itself. Reading does not call it, so a value from outside
 * still has to be validated.
 */
#include "preferences/CalendarYearPreferences.h"

#include "preferences/PreferenceText.h"

#include <QDate>
#include <QJsonArray>
#include <QSet>

namespace brisvane {

bool isValidCustomEra(const YearCountEra &era)
{
    // Preset ids are reserved: a custom era using one would leave it unclear which era selectedID
    // means.
    if (era.isPreset || era.id.isEmpty() || isPresetEraID(era.id))
        return false;
    if (era.label.trimmed().isEmpty() || exceedsCharacters(era.label, 100))
        return false;
    // Unlike the label, the explanation may be empty; only its length is limited.
    if (exceedsCharacters(era.explanation, 2000))
        return false;
    if (era.startYear < -5000 || era.startYear > 5000)
        return false;
    // Runs before the date test so that the casts to int there receive small numbers.
    if (era.startMonth < 1 || era.startMonth > 12 || era.startDay < 1 || era.startDay > 31)
        return false;
    // Year 2000 is a leap year: 29 February passes, 30 February and 31 April do not.
    return QDate(2000, static_cast<int>(era.startMonth), static_cast<int>(era.startDay)).isValid();
}

CalendarSettingsValidation CalendarYearPreferences::validate() const
{
    if (customEras.size() > kMaximumCustomEras)
        return CalendarSettingsValidationError::invalid;
    // Serves two checks: a repeated id makes the set smaller than the list, and the selection is
    // looked up in it.
    QSet<QString> customIDs;
    customIDs.reserve(customEras.size());
    for (const YearCountEra &era : customEras)
        customIDs.insert(era.id);
    if (customIDs.size() != customEras.size())
        return CalendarSettingsValidationError::invalid;
    // The selection must name a preset or one of the listed eras, so an empty list is valid only
    // with a preset selected.
    if (!isPresetEraID(selectedID) && !customIDs.contains(selectedID))
        return CalendarSettingsValidationError::invalid;
    for (const YearCountEra &era : customEras)
        if (!isValidCustomEra(era))
            return CalendarSettingsValidationError::invalid;
    return std::nullopt;
}

Result<CalendarYearPreferences, json::JsonError> readCalendarYearPreferences(const QJsonValue &value, const QString &path)
{
    using Out = Result<CalendarYearPreferences, json::JsonError>;
    json::ObjectReader reader(value, path);
    CalendarYearPreferences preferences;
    preferences.selectedID = reader.string(QLatin1StringView("selectedID"));
    preferences.customEras = reader.list<YearCountEra>(QLatin1StringView("customEras"), readYearCountEra);
    if (!reader.ok())
        return Out::failure(reader.error());
    return preferences;
}

QJsonObject writeCalendarYearPreferences(const CalendarYearPreferences &preferences)
{
    QJsonArray eras;
    for (const YearCountEra &era : preferences.customEras)
        eras.append(writeYearCountEra(era));
    return QJsonObject{
        {QStringLiteral("selectedID"), preferences.selectedID},
        {QStringLiteral("customEras"), eras},
    };
}

} // namespace brisvane
