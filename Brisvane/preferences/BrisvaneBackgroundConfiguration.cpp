/*
 * Decides whether guide lines should be dark, from the custom points, the ambient snapshot or,
 * without a snapshot, the clock.
 */
#include "preferences/BrisvaneBackgroundConfiguration.h"

namespace brisvane {

double skyLuminance(const Rgba &color) { return 0.2126 * color.red + 0.7152 * color.green + 0.0722 * color.blue; }

int hourOfDay(Instant t, const CivilCalendar &calendar) { return calendar.toLocal(t).time().hour(); }

bool BrisvaneBackgroundConfiguration::prefersDarkTimelineGuides(const std::optional<BrisvaneAmbientSnapshot> &snapshot,
                                                                Instant date, const CivilCalendar &calendar) const
{
    if (source == BrisvaneBackgroundSource::custom) {
        // One light point is enough, and an empty list counts as dark.
        for (const auto &point : points)
            if (skyLuminance(point.color()) >= 0.56)
                return true;
        return false;
    }
    if (!snapshot) {
        const int hour = hourOfDay(date, calendar);
        return hour >= 7 && hour < 19;
    }
    // With sunlight strength 0, daylight 0.6 gives 0.372 and light guides; with sunlight 1 it
    // gives 0.6 and dark ones.
    const double strength = snapshot->daylightStrength(date) * (0.62 + 0.38 * snapshot->sunlightStrength());
    return strength >= 0.42;
}

} // namespace brisvane
