#include "preferences/BrisvaneBackgroundChoices.h"

namespace brisvane {

QString rawValue(BrisvaneBackgroundSource source)
{
    return source == BrisvaneBackgroundSource::dynamic ? QStringLiteral("dynamic") : QStringLiteral("custom");
}

QString title(BrisvaneBackgroundSource source)
{
    return source == BrisvaneBackgroundSource::dynamic ? QStringLiteral("Dynamic") : QStringLiteral("Custom");
}

std::optional<BrisvaneBackgroundSource> backgroundSourceFromRawValue(QStringView raw)
{
    for (BrisvaneBackgroundSource source : allBackgroundSources)
        if (raw == rawValue(source))
            return source;
    return std::nullopt;
}

QString rawValue(BrisvaneStarfieldMode mode)
{
    switch (mode) {
    case BrisvaneStarfieldMode::off:
        return QStringLiteral("off");
    case BrisvaneStarfieldMode::darkOnly:
        return QStringLiteral("darkOnly");
    case BrisvaneStarfieldMode::always:
        return QStringLiteral("always");
    }
    return QString();
}

QString title(BrisvaneStarfieldMode mode)
{
    switch (mode) {
    case BrisvaneStarfieldMode::off:
        return QStringLiteral("Off");
    case BrisvaneStarfieldMode::darkOnly:
        return QStringLiteral("Dark only");
    case BrisvaneStarfieldMode::always:
        return QStringLiteral("Always");
    }
    return QString();
}

std::optional<BrisvaneStarfieldMode> starfieldModeFromRawValue(QStringView raw)
{
    for (BrisvaneStarfieldMode mode : allStarfieldModes)
        if (raw == rawValue(mode))
            return mode;
    return std::nullopt;
}

} // namespace brisvane
