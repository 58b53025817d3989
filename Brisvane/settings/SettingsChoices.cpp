/*
 * Builds the title and value pairs for settings pickers, finds a stored value's place among them,
 * and turns a calendar's optional colour into a drawable one. Appearance and moon colour follow
 * their enums' value lists, while the week starts are written out here.
 */
#include "settings/SettingsChoices.h"

#include "core/BrisvaneAppearance.h"

#include <algorithm>

namespace brisvane::settingsChoices {

QList<SettingsChoice> appearance()
{
    QList<SettingsChoice> choices;
    for (BrisvaneCalendarAppearance a : calendarAppearance::allValues())
        choices.append({calendarAppearance::title(a), calendarAppearance::toString(a)});
    return choices;
}

QList<SettingsChoice> weekStart()
{
    return {{QStringLiteral("Mánadagr / Monday"), QStringLiteral("monday")},
            {QStringLiteral("Sunnudagr / Sunday"), QStringLiteral("sunday")}};
}

QList<SettingsChoice> moonColor()
{
    QList<SettingsChoice> choices;
    for (BrisvaneFullMoonHue h : fullMoonHue::allValues())
        choices.append({fullMoonHue::title(h), fullMoonHue::toString(h)});
    return choices;
}

int indexOf(const QList<SettingsChoice> &choices, const QString &value)
{
    for (qsizetype i = 0; i < choices.size(); ++i)
        if (choices[i].value == value)
            return int(i);
    return -1;
}

QColor calendarDotColor(const std::optional<CalendarColor> &color)
{
    if (!color)
        return QColor::fromRgbF(0.0f, 0.478f, 1.0f);
    // fromRgbF accepts an alpha only from 0 to 1, so each channel is clamped first: 1.2 becomes
    // 1.0 and -0.1 becomes 0.0.
    const auto unit = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(unit(color->red), unit(color->green), unit(color->blue), unit(color->alpha));
}

} // namespace brisvane::settingsChoices
