/*
 * Switches the colour scheme, announcing it only when it differs from before.
 */
#include "ThemeColors.h"

void ThemeColors::setDark(bool dark)
{
    const auto scheme = dark ? brisvane::BrisvaneColorScheme::dark : brisvane::BrisvaneColorScheme::light;
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    Q_EMIT changed();
}
