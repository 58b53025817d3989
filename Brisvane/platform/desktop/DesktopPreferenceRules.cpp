/*
 * Turns raw desktop settings values into a colour scheme and a reduced-motion flag; the functions
 * keep no state and depend only on their arguments.
 */
#include "platform/desktop/DesktopPreferenceRules.h"

namespace brisvane::desktopPreferences {

namespace {

bool isIntegral(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::LongLong: return true;
    default: return false;
    }
}

} // namespace

std::optional<BrisvaneColorScheme> schemeOfPortalValue(const QVariant &value)
{
    // toLongLong() would also turn the text "1" or the bool true into 1 and so report dark, hence
    // the type check first.
    if (!isIntegral(value))
        return std::nullopt;
    switch (value.toLongLong()) {
    case 1: return BrisvaneColorScheme::dark;
    case 2: return BrisvaneColorScheme::light;
    default: return std::nullopt;
    }
}

bool reduceMotionOf(const QVariant &gnomeEnableAnimations, const QVariant &kdeAnimationFactor)
{
    if (gnomeEnableAnimations.typeId() == QMetaType::Bool && !gnomeEnableAnimations.toBool())
        return true;
    // KDE's portal passes the kdeglobals entry as written ("0", "0.5"); a number counts too.
    if (!kdeAnimationFactor.isValid() || kdeAnimationFactor.typeId() == QMetaType::Bool)
        return false;
    bool ok = false;
    // "0" gives 0.0 and reduces motion, "0.5" does not, and text that is no number leaves ok
    // false, which counts as not reduced.
    const double factor = kdeAnimationFactor.toString().trimmed().toDouble(&ok);
    return ok && factor <= 0.0;
}

BrisvaneColorScheme effectiveScheme(std::optional<BrisvaneColorScheme> application, std::optional<BrisvaneColorScheme> desktop,
                                    BrisvaneColorScheme palette)
{
    // With no application choice, a light desktop and a dark palette, the result is light.
    return application.value_or(desktop.value_or(palette));
}

} // namespace brisvane::desktopPreferences
