#pragma once

#include <QString>

namespace brisvane {

// "−1:02": the time left, rounded up to whole seconds; minutes are not zero-padded.
QString calendarLoreRemainingTime(double duration, double elapsed);
// The narration slider's spoken value, "25 percent" at a quarter.
QString calendarLoreNarrationPercent(double duration, double elapsed);

} // namespace brisvane
