#pragma once

#include "app/shell/DesktopSurface.h"
#include "core/BrisvaneAppearance.h"

#include <QString>

namespace brisvane {

class BrisvaneModel;

namespace toolbarRules {

// The choice after the current one (system, light, dark, then system again); an
// unrecognised text counts as the first choice.
BrisvaneCalendarAppearance nextAppearance(const QString &currentRaw);
// The symbol of the appearance button: "moon.fill", "sun.max" or "circle.lefthalf.filled".
QString appearanceSymbol(const QString &currentRaw);
// "Appearance: " and the choice's title; "System" when the text names no choice.
QString appearanceTooltip(const QString &currentRaw);
// "Incoming invitations", with ": " and the count when some are pending.
QString invitationsAccessibilityLabel(qsizetype pending);
// Previous (-1) or next (+1) by one unit of the surface: a day, a lunation or a year.
void navigate(BrisvaneModel &model, DesktopSurface surface, int step);

} // namespace toolbarRules

} // namespace brisvane
