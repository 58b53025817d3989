/*
 * Formats the narration's remaining time and its progress as text, with lower bounds that rule out
 * negative time left and division by zero.
 */
#include "stories/CalendarLoreNarrationText.h"

#include <algorithm>
#include <cmath>

namespace brisvane {

QString calendarLoreRemainingTime(double duration, double elapsed)
{
    // With 61.2 seconds left this gives 62, shown as 1:02.
    const auto total = static_cast<long long>(std::ceil(std::max(0.0, duration - elapsed)));
    return QStringLiteral("\u2212%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString calendarLoreNarrationPercent(double duration, double elapsed)
{
    const auto percent = static_cast<long long>(elapsed * 100 / std::max(0.1, duration));
    return QStringLiteral("%1 percent").arg(percent);
}

} // namespace brisvane
