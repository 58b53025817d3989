/*
 * Supplies the starter presets and first-run settings, and converts the settings record to and
 * from bytes. Loading parses the bytes, reads the record, then repairs what it can: missing
 * points, numbers out of range and unusable presets. Bytes that can't be parsed or read give
 * nothing, and the caller chooses the fallback. Repairs live only in the returned state until it
 * is encoded and stored again.
 */
#include "preferences/BrisvaneBackgroundRecord.h"

#include <QJsonDocument>
#include <QSet>

namespace brisvane {

const QList<BrisvaneBackgroundPreset> &backgroundStarterPresets()
{
    using P = BrisvaneBackgroundColorPoint;
    // Built once and shared, so references to it stay valid. Order matters: the first entry
    // supplies the fresh settings and the points for a record that has none.
    static const QList<BrisvaneBackgroundPreset> presets{
        {QStringLiteral("starter-aurora"),
         QStringLiteral("Aurora"),
         {P{QStringLiteral("aurora-indigo"), QStringLiteral("171342FF"), 0.18, 0.12},
          P{QStringLiteral("aurora-teal"), QStringLiteral("1E817BFF"), 0.72, 0.42},
          P{QStringLiteral("aurora-green"), QStringLiteral("8FC98EFF"), 0.48, 0.86}},
         0.56,
         0.18,
         true},
        {QStringLiteral("starter-winter"),
         QStringLiteral("Winter sky"),
         {P{QStringLiteral("winter-night"), QStringLiteral("090827FF"), 0.2, 0.1},
          P{QStringLiteral("winter-blue"), QStringLiteral("315D91FF"), 0.76, 0.48},
          P{QStringLiteral("winter-ice"), QStringLiteral("C4DEEEFF"), 0.46, 0.86}},
         0.64,
         0.12,
         true},
        {QStringLiteral("starter-ember"),
         QStringLiteral("Ember dusk"),
         {P{QStringLiteral("ember-night"), QStringLiteral("160D32FF"), 0.14, 0.12},
          P{QStringLiteral("ember-plum"), QStringLiteral("823B56FF"), 0.78, 0.42},
          P{QStringLiteral("ember-gold"), QStringLiteral("E49B65FF"), 0.46, 0.84}},
         0.68,
         0.26,
         true},
    };
    return presets;
}

BrisvaneSkyPreferences freshBackgroundState()
{
    const BrisvaneBackgroundPreset &aurora = backgroundStarterPresets().first();
    BrisvaneSkyPreferences state;
    state.source = BrisvaneBackgroundSource::dynamic;
    state.starfieldMode = BrisvaneStarfieldMode::darkOnly;
    state.showsShootingStars = true;
    state.showsRavens = true;
    state.showsWeatherEffects = true;
    // The points are filled in although the source starts as dynamic, so switching to custom shows
    // a ready sky.
    state.points = aurora.points;
    state.contrast = aurora.contrast;
    state.texture = aurora.texture;
    // These two colours repeat the default accent constants in BrisvaneBackgroundModel and must be
    // changed together with them.
    state.sumarAccentHexRGBA = QStringLiteral("45DEC2FF");
    state.winterAccentHexRGBA = QStringLiteral("6EDBFFFF");
    return state;
}

double unitValue(double value)
{
    // 1.7 becomes 1.0 and -0.2 becomes 0.0. NaN fails the first comparison and so becomes 1.0,
    // which means the result is always finite.
    const double m = value < 1.0 ? value : 1.0;
    return m >= 0.0 ? m : 0.0;
}

std::optional<BrisvaneSkyPreferences> loadBackgroundRecord(const QByteArray &bytes)
{
    const auto parsed = json::parse(bytes);
    if (!parsed.ok())
        return std::nullopt;
    auto record = readStoredSkyRecord(parsed.value());
    if (!record.ok())
        return std::nullopt;
    BrisvaneSkyPreferences state = std::move(record).value();
    // Only the points are replaced; the record's own contrast and texture stay.
    if (state.points.isEmpty())
        state.points = backgroundStarterPresets().first().points;
    state.contrast = unitValue(state.contrast);
    state.texture = unitValue(state.texture);
    // A preset the account would refuse would make every later synchronisation fail.
    QList<BrisvaneBackgroundPreset> kept;
    QSet<QString> ids;
    for (const auto &preset : std::as_const(state.customPresets)) {
        // The limit counts presets kept, not presets read, so refused ones take up no place.
        if (kept.size() == kMaximumCustomPresets)
            break;
        // The first of several presets with one id wins: a, b, a keeps the first a and b. Unique
        // ids matter because deletion removes every preset that matches.
        if (!isValidCustomPreset(preset) || ids.contains(preset.id))
            continue;
        ids.insert(preset.id);
        kept.append(preset);
    }
    state.customPresets = kept;
    return state;
}

std::optional<QByteArray> encodeBackgroundRecord(const BrisvaneSkyPreferences &state)
{
    // Nothing is returned when the state has no JSON form, so the caller must check before
    // storing.
    const auto object = writeSkyPreferences(state);
    if (!object)
        return std::nullopt;
    return QJsonDocument(*object).toJson(QJsonDocument::Compact);
}

} // namespace brisvane
