#pragma once

#include "preferences/BrisvaneBackgroundPreset.h"
#include "preferences/BrisvaneSkyPreferences.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace brisvane {

// The built-in presets (Aurora, Winter sky, Ember dusk), all flagged built-in.
const QList<BrisvaneBackgroundPreset> &backgroundStarterPresets();
// The sky of a fresh start: dynamic, stars when dark, every switch on, Aurora's points,
// contrast and texture, the default accents, no presets of the user's.
BrisvaneSkyPreferences freshBackgroundState();

// Within 0...1; not a number becomes 1.
double unitValue(double value);

// The stored record as the model takes it: contrast and texture clamped, the Aurora points
// for an empty list, and only the user presets the account would accept (no built-in ones,
// the first of each id, at most the allowed number). None when the bytes are not a
// readable record.
std::optional<BrisvaneSkyPreferences> loadBackgroundRecord(const QByteArray &bytes);
// Compact JSON; none when a number is not finite, so nothing half-valid is stored.
std::optional<QByteArray> encodeBackgroundRecord(const BrisvaneSkyPreferences &state);

} // namespace brisvane
