#pragma once

#include "core/CivilCalendar.h"
#include "core/Instant.h"
#include "preferences/BrisvaneBackgroundChoices.h"
#include "preferences/BrisvaneBackgroundPreset.h"
#include "weather/BrisvaneAmbientSnapshot.h"

#include <QList>
#include <QString>
#include <optional>

namespace brisvane {

// The ten sky settings the desktop sky is drawn from (everything but the custom presets).
struct BrisvaneBackgroundConfiguration
{
    BrisvaneBackgroundSource source = BrisvaneBackgroundSource::dynamic;
    BrisvaneStarfieldMode starfieldMode = BrisvaneStarfieldMode::darkOnly;
    bool showsShootingStars = true;
    bool showsRavens = true;
    bool showsWeatherEffects = true;
    QList<BrisvaneBackgroundColorPoint> points;
    double contrast = 0;
    double texture = 0;
    QString sumarAccentHexRGBA;
    QString winterAccentHexRGBA;

    // True when the sky behind guide lines is light enough that they should be dark.
    bool prefersDarkTimelineGuides(const std::optional<BrisvaneAmbientSnapshot> &snapshot, Instant date = currentInstant(),
                                   const CivilCalendar &calendar = CivilCalendar::current()) const;

    bool operator==(const BrisvaneBackgroundConfiguration &) const = default;
};

// Relative luminance of the components as they are (no gamma step).
double skyLuminance(const Rgba &color);
// The hour of `t` in the calendar's zone, 0...23.
int hourOfDay(Instant t, const CivilCalendar &calendar);

} // namespace brisvane
