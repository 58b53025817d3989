/*
 * Gives each background source and starfield mode a fixed key and a display title, and turns a key
 * back into its value. Parsing compares against the output of toString, so the two directions
 * can't drift apart.
 */
#include "preferences/BrisvaneBackgroundChoices.h"

namespace brisvane {

QString backgroundSource::toString(BrisvaneBackgroundSource source)
{
    return source == BrisvaneBackgroundSource::dynamic ? QStringLiteral("dynamic") : QStringLiteral("custom");
}

QString title(BrisvaneBackgroundSource source)
{
    return source == BrisvaneBackgroundSource::dynamic ? QStringLiteral("Dynamic") : QStringLiteral("Custom");
}

std::optional<BrisvaneBackgroundSource> backgroundSource::fromString(QStringView text)
{
    // The match is exact and case-sensitive: "dynamic" is found, but the title "Dynamic" gives
    // nothing. A new source must also join allBackgroundSources or its key won't parse.
    for (BrisvaneBackgroundSource source : allBackgroundSources)
        if (text == toString(source))
            return source;
    return std::nullopt;
}

QString starfieldMode::toString(BrisvaneStarfieldMode mode)
{
    switch (mode) {
    case BrisvaneStarfieldMode::off: return QStringLiteral("off");
    case BrisvaneStarfieldMode::darkOnly: return QStringLiteral("darkOnly");
    case BrisvaneStarfieldMode::always: return QStringLiteral("always");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return QString();
}

QString title(BrisvaneStarfieldMode mode)
{
    switch (mode) {
    case BrisvaneStarfieldMode::off: return QStringLiteral("Off");
    case BrisvaneStarfieldMode::darkOnly: return QStringLiteral("Dark only");
    case BrisvaneStarfieldMode::always: return QStringLiteral("Always");
    }
    return QString();
}

std::optional<BrisvaneStarfieldMode> starfieldMode::fromString(QStringView text)
{
    for (BrisvaneStarfieldMode mode : allStarfieldModes)
        if (text == toString(mode))
            return mode;
    return std::nullopt;
}

} // namespace brisvane
