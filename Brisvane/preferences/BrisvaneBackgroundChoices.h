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

inline constexpr std::array<BrisvaneBackgroundSource, 2> allBackgroundSources{BrisvaneBackgroundSource::dynamic,
                                                                              BrisvaneBackgroundSource::custom};
inline constexpr std::array<BrisvaneStarfieldMode, 3> allStarfieldModes{
    BrisvaneStarfieldMode::off, BrisvaneStarfieldMode::darkOnly, BrisvaneStarfieldMode::always};

namespace backgroundSource {
QString toString(BrisvaneBackgroundSource source);
std::optional<BrisvaneBackgroundSource> fromString(QStringView text);
} // namespace backgroundSource
QString title(BrisvaneBackgroundSource source);

namespace starfieldMode {
QString toString(BrisvaneStarfieldMode mode);
std::optional<BrisvaneStarfieldMode> fromString(QStringView text);
} // namespace starfieldMode
QString title(BrisvaneStarfieldMode mode);

} // namespace brisvane
