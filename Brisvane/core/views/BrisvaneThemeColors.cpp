/*
 * Switches the theme between its light and dark schemes, signalling only real changes, and picks
 * legible text for a cell.
 */
#include "BrisvaneThemeColors.h"

#include "core/ColorContrast.h"

void BrisvaneThemeColors::setDark(bool dark)
{
    const auto scheme = dark ? brisvane::BrisvaneColorScheme::dark : brisvane::BrisvaneColorScheme::light;
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    Q_EMIT changed();
}

QColor BrisvaneThemeColors::textOnCellFill(const QColor &fill) const
{
    using namespace brisvane::colorContrast;
    // Contrast depends on the colour seen, so the fill is first combined with the cell background.
    return legibleTextOn(over(fill, cellBackground()));
}
