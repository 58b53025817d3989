#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace brisvane {

// Where the sky's colours come from: the time of day and weather, or the user's points.
enum class BrisvaneBackgroundSource { dynamic, custom };
// When the starfield is drawn.
enum class BrisvaneStarfieldMode { off, darkOnly, always };

inline constexpr std::array<BrisvaneBackgroundSource, 2> allBackgroundSources{
    BrisvaneBackgroundSource::dynamic, BrisvaneBackgroundSource::custom};
inline constexpr std::array<BrisvaneStarfieldMode, 3> allStarfieldModes{
    BrisvaneStarfieldMode::off, BrisvaneStarfieldMode::darkOnly, BrisvaneStarfieldMode::always};

QString rawValue(BrisvaneBackgroundSource source);
QString title(BrisvaneBackgroundSource source);
std::optional<BrisvaneBackgroundSource> backgroundSourceFromRawValue(QStringView raw);

QString rawValue(BrisvaneStarfieldMode mode);
QString title(BrisvaneStarfieldMode mode);
std::optional<BrisvaneStarfieldMode> starfieldModeFromRawValue(QStringView raw);

} // namespace brisvane
