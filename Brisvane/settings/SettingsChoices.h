#pragma once

#include "platform/calendarstore/StoreTypes.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace brisvane {

// One segment of a settings picker: what it shows and the stored text it stands for.
struct SettingsChoice
{
    QString title;
    QString value;
};

namespace settingsChoices {

// "System", "Light", "Dark" over the appearance's raw values.
QList<SettingsChoice> appearance();
// The two week starts, Old Norse name first.
QList<SettingsChoice> weekStart();
// The full-moon colours: "Default", "Gold", "Silver", "Ethereal".
QList<SettingsChoice> moonColor();
// The position of the choice whose value is exactly `value`, or -1: a stored text no segment
// stands for selects none and is left as it is.
int indexOf(const QList<SettingsChoice> &choices, const QString &value);

// The dot of a calendar's row: its own colour, or the system blue when it has none.
QColor calendarDotColor(const std::optional<CalendarColor> &color);

} // namespace settingsChoices
} // namespace brisvane
