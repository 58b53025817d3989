#pragma once

#include "core/BrisvaneAppearance.h"

#include <QVariant>
#include <optional>

namespace brisvane::desktopPreferences {

// The portal's `org.freedesktop.appearance` `color-scheme`: 1 prefers dark, 2 prefers light;
// 0 (no preference), other numbers and values of another kind say nothing.
std::optional<BrisvaneColorScheme> schemeOfPortalValue(const QVariant &value);

// GNOME's `enable-animations` (a bool) and KDE's `AnimationDurationFactor` (a number, sent
// as text by KDE's portal); an invalid QVariant is a setting the desktop does not have.
// Either one turning animations off reduces motion.
bool reduceMotionOf(const QVariant &gnomeEnableAnimations, const QVariant &kdeAnimationFactor);

// The user's choice in the app first, then the desktop's through the portal, then the
// palette's lightness.
BrisvaneColorScheme effectiveScheme(std::optional<BrisvaneColorScheme> application, std::optional<BrisvaneColorScheme> desktop,
                                    BrisvaneColorScheme palette);

} // namespace brisvane::desktopPreferences
