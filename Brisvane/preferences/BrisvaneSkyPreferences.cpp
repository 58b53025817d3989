/*
 * Checks the sky settings and converts them to and from JSON. Reading and validating are separate
 * steps: the readers require known keys, types and choices, while validate() judges ranges,
 * colours, ids and list sizes. A successful read therefore does not mean the value is valid. Both
 * public readers share readSky and differ in how they treat the three switches, and writing does
 * not call validate().
 */
#include "preferences/BrisvaneSkyPreferences.h"

#include "preferences/PreferenceText.h"

#include <QJsonArray>
#include <QSet>
#include <cmath>

namespace brisvane {

bool isUnitValue(double value) { return std::isfinite(value) && value >= 0.0 && value <= 1.0; }

bool isHexColor(QStringView text)
{
    if (text.size() != 8)
        return false;
    // The ranges are spelled out because Unicode digit tests would also accept digits of other
    // scripts. "FFCC00FF" passes, while a leading # makes nine characters and fails.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

bool isValidPointList(const QList<BrisvaneBackgroundColorPoint> &points)
{
    // Checking the size first bounds the pair comparison below to 28 pairs, whatever list comes
    // in.
    if (points.isEmpty() || points.size() > kMaximumColorPoints)
        return false;
    // At most a few points: comparing pairs beats hashing.
    for (qsizetype i = 0; i < points.size(); ++i)
        for (qsizetype j = i + 1; j < points.size(); ++j)
            if (points.at(i).id == points.at(j).id)
                return false;
    for (const auto &point : points)
        if (point.id.isEmpty() || !isHexColor(point.hexRGBA) || !isUnitValue(point.x) || !isUnitValue(point.y))
            return false;
    return true;
}

bool isValidCustomPreset(const BrisvaneBackgroundPreset &preset)
{
    // Trimming serves only to refuse a blank name; the length limit counts the name with its outer
    // spaces. A preset flagged as built-in is refused because the list holds the user's own.
    return !preset.isBuiltIn && !preset.id.isEmpty() && !preset.name.trimmed().isEmpty() &&
        !exceedsCharacters(preset.name, 100) && isValidPointList(preset.points) && isUnitValue(preset.contrast) &&
        isUnitValue(preset.texture);
}

CalendarSettingsValidation BrisvaneSkyPreferences::validate() const
{
    const bool soundSky = isValidPointList(points) && isUnitValue(contrast) && isUnitValue(texture) &&
        isHexColor(sumarAccentHexRGBA) && isHexColor(winterAccentHexRGBA);
    // The count is checked before the set is built, so an oversized list is refused without
    // walking through it.
    if (!soundSky || customPresets.size() > kMaximumCustomPresets)
        return CalendarSettingsValidationError::invalid;
    // A set drops repeats: the ids a, b, a leave two entries for three presets, and the differing
    // counts refuse the value.
    QSet<QString> ids;
    ids.reserve(customPresets.size());
    for (const auto &preset : customPresets)
        ids.insert(preset.id);
    if (ids.size() != customPresets.size())
        return CalendarSettingsValidationError::invalid;
    for (const auto &preset : customPresets)
        if (!isValidCustomPreset(preset))
            return CalendarSettingsValidationError::invalid;
    return std::nullopt;
}

namespace {

// Reads all fields first and checks for failure once afterwards. The two choices are kept as text
// until then, because turning them into enum values can fail separately.
Result<BrisvaneSkyPreferences, json::JsonError> readSky(const QJsonValue &value, const QString &path, bool switchesRequired)
{
    using Out = Result<BrisvaneSkyPreferences, json::JsonError>;
    json::ObjectReader reader(value, path);
    BrisvaneSkyPreferences sky;
    const QString source = reader.string(QLatin1StringView("source"));
    const QString starfieldMode = reader.string(QLatin1StringView("starfieldMode"));
    const auto readSwitch = [&](QLatin1StringView key) {
        // The default fills in only for a switch without a value, so a stored false stays false.
        return switchesRequired ? reader.boolean(key) : reader.optionalBoolean(key).value_or(true);
    };
    sky.showsShootingStars = readSwitch(QLatin1StringView("showsShootingStars"));
    sky.showsRavens = readSwitch(QLatin1StringView("showsRavens"));
    sky.showsWeatherEffects = readSwitch(QLatin1StringView("showsWeatherEffects"));
    sky.points = reader.list<BrisvaneBackgroundColorPoint>(QLatin1StringView("points"), readColorPoint);
    sky.contrast = reader.number(QLatin1StringView("contrast"));
    sky.texture = reader.number(QLatin1StringView("texture"));
    sky.sumarAccentHexRGBA = reader.string(QLatin1StringView("sumarAccentHexRGBA"));
    sky.winterAccentHexRGBA = reader.string(QLatin1StringView("winterAccentHexRGBA"));
    sky.customPresets = reader.list<BrisvaneBackgroundPreset>(QLatin1StringView("customPresets"), readBackgroundPreset);
    // This one check answers for all the reads above, so none of their values may be relied on
    // before it.
    if (!reader.ok())
        return Out::failure(reader.error());
    const auto sourceCase = backgroundSource::fromString(source);
    // The name before :: is looked up as a namespace or type, so the local string of the same name
    // does not hide it.
    const auto modeCase = starfieldMode::fromString(starfieldMode);
    // An unknown choice fails the whole read rather than falling back to a default, which would
    // silently change the user's setting.
    if (!sourceCase || !modeCase) {
        reader.fail(QStringLiteral("source or starfieldMode names no choice"));
        return Out::failure(reader.error());
    }
    sky.source = *sourceCase;
    sky.starfieldMode = *modeCase;
    return sky;
}

} // namespace

Result<BrisvaneSkyPreferences, json::JsonError> readSkyPreferences(const QJsonValue &value, const QString &path)
{
    return readSky(value, path, true);
}

Result<BrisvaneSkyPreferences, json::JsonError> readStoredSkyRecord(const QJsonValue &value)
{
    return readSky(value, QString(), false);
}

std::optional<QJsonObject> writeSkyPreferences(const BrisvaneSkyPreferences &sky)
{
    const auto points = writeColorPoints(sky.points);
    // JSON has no form for NaN or infinity. One point, preset or number that cannot be written
    // makes the whole result none, so the caller never gets a partial object.
    if (!points || !std::isfinite(sky.contrast) || !std::isfinite(sky.texture))
        return std::nullopt;
    QJsonArray presets;
    for (const auto &preset : sky.customPresets) {
        const auto object = writeBackgroundPreset(preset);
        if (!object)
            return std::nullopt;
        presets.append(*object);
    }
    // The keys must match those in readSky. The switches are always written, because the strict
    // reader fails when one is missing.
    return QJsonObject{
        {QStringLiteral("source"), backgroundSource::toString(sky.source)},
        {QStringLiteral("starfieldMode"), starfieldMode::toString(sky.starfieldMode)},
        {QStringLiteral("showsShootingStars"), sky.showsShootingStars},
        {QStringLiteral("showsRavens"), sky.showsRavens},
        {QStringLiteral("showsWeatherEffects"), sky.showsWeatherEffects},
        {QStringLiteral("points"), *points},
        {QStringLiteral("contrast"), sky.contrast},
        {QStringLiteral("texture"), sky.texture},
        {QStringLiteral("sumarAccentHexRGBA"), sky.sumarAccentHexRGBA},
        {QStringLiteral("winterAccentHexRGBA"), sky.winterAccentHexRGBA},
        {QStringLiteral("customPresets"), presets},
    };
}

} // namespace brisvane
