#pragma once

#include "core/Result.h"
#include "core/StrictJson.h"
#include "preferences/BrisvaneBackgroundChoices.h"
#include "preferences/BrisvaneBackgroundConfiguration.h"
#include "preferences/BrisvaneBackgroundPreset.h"
#include "preferences/CalendarSettingsValidationError.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace brisvane {

// The desktop-sky settings in the form that travels with the account: the ten the sky is
// drawn from, and the user's presets.
struct BrisvaneSkyPreferences : BrisvaneBackgroundConfiguration
{
    // The user's own presets only.
    QList<BrisvaneBackgroundPreset> customPresets;

    // Refuses the whole value at the first rule that fails.
    CalendarSettingsValidation validate() const;

    bool operator==(const BrisvaneSkyPreferences &) const = default;
};

inline constexpr qsizetype kMaximumCustomPresets = 100;
inline constexpr qsizetype kMaximumColorPoints = 8;

// Finite and within 0...1.
bool isUnitValue(double value);
// Exactly eight ASCII hexadecimal digits, either case.
bool isHexColor(QStringView text);
// 1 to 8 points, distinct non-empty ids, hex colours, positions on the unit square.
bool isValidPointList(const QList<BrisvaneBackgroundColorPoint> &points);
// The rules one user preset must pass on its own.
bool isValidCustomPreset(const BrisvaneBackgroundPreset &preset);

// Every key is required; a missing key, a wrong type or an unknown choice fails the read.
Result<BrisvaneSkyPreferences, json::JsonError> readSkyPreferences(const QJsonValue &value, const QString &path = QString());
// The model's stored record: the same keys, but a missing or null switch reads as on.
Result<BrisvaneSkyPreferences, json::JsonError> readStoredSkyRecord(const QJsonValue &value);
// None when a number is not finite.
std::optional<QJsonObject> writeSkyPreferences(const BrisvaneSkyPreferences &preferences);

} // namespace brisvane
