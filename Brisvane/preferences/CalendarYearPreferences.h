#pragma once

#include "core/Result.h"
#include "core/StrictJson.h"
#include "preferences/CalendarSettingsValidationError.h"
#include "preferences/YearCountEra.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace brisvane {

// The year-count settings as one value, the form they travel in with the account.
struct CalendarYearPreferences
{
    QString selectedID;
    QList<YearCountEra> customEras;

    // Refuses the whole value at the first rule that fails.
    CalendarSettingsValidation validate() const;

    bool operator==(const CalendarYearPreferences &) const = default;
};

inline constexpr qsizetype kMaximumCustomEras = 100;

// The rules one user era must pass on its own (not preset, sound id, label, explanation,
// start year and a start date that year 2000 has).
bool isValidCustomEra(const YearCountEra &era);

Result<CalendarYearPreferences, json::JsonError> readCalendarYearPreferences(const QJsonValue &value,
                                                                             const QString &path = QString());
QJsonObject writeCalendarYearPreferences(const CalendarYearPreferences &preferences);

} // namespace brisvane
