/*
 * Holds the toolbar's stateless rules: the texts and symbols of its buttons, and which model step
 * an arrow takes on each surface.
 */
#include "app/shell/ToolbarRules.h"

#include "calendars/BrisvaneModel.h"

namespace brisvane::toolbarRules {

BrisvaneCalendarAppearance nextAppearance(const QString &currentRaw)
{
    const auto &cases = calendarAppearance::allValues();
    const auto current = calendarAppearance::fromString(currentRaw);
    // Unrecognised text counts as index 0, so the result is the second choice. The remainder wraps
    // the end round: with three choices, index 2 gives 3 % 3 = 0, the first.
    const qsizetype index = current ? cases.indexOf(*current) : 0;
    return cases.at((index + 1) % cases.size());
}

QString appearanceSymbol(const QString &currentRaw)
{
    if (currentRaw == QLatin1String("dark"))
        return QStringLiteral("moon.fill");
    if (currentRaw == QLatin1String("light"))
        return QStringLiteral("sun.max");
    // Reached by the system choice and by unrecognised text alike.
    return QStringLiteral("circle.lefthalf.filled");
}

QString appearanceTooltip(const QString &currentRaw)
{
    const auto appearance = calendarAppearance::fromString(currentRaw).value_or(BrisvaneCalendarAppearance::system);
    return QStringLiteral("Appearance: ") + calendarAppearance::title(appearance);
}

QString invitationsAccessibilityLabel(qsizetype pending)
{
    // A negative count reads as none pending.
    if (pending <= 0)
        return QStringLiteral("Incoming invitations");
    return QStringLiteral("Incoming invitations: ") + QString::number(pending);
}

void navigate(BrisvaneModel &model, DesktopSurface surface, int step)
{
    switch (surface) {
    case DesktopSurface::day: model.moveDays(step); break;
    case DesktopSurface::moon: model.moveCycle(step); break;
    case DesktopSurface::year: model.moveYear(step); break;
    }
}

} // namespace brisvane::toolbarRules
