#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace brisvane {

// The user's choice between following the system appearance and forcing light or dark.
enum class BrisvaneCalendarAppearance { system, light, dark };
enum class BrisvaneColorScheme { light, dark };

namespace calendarAppearance {
std::optional<BrisvaneCalendarAppearance> fromString(const QString &raw);
QString toString(BrisvaneCalendarAppearance a);
QString title(BrisvaneCalendarAppearance a);
// None for `system`: the views follow the system appearance.
std::optional<BrisvaneColorScheme> colorScheme(BrisvaneCalendarAppearance a);
const QList<BrisvaneCalendarAppearance> &allValues();
} // namespace calendarAppearance

// The full-moon colour choice.
enum class BrisvaneFullMoonHue { defaultHue, golden, silver, ethereal };

namespace fullMoonHue {
std::optional<BrisvaneFullMoonHue> fromString(const QString &raw);
QString toString(BrisvaneFullMoonHue h);
QString title(BrisvaneFullMoonHue h);
QColor lightColor(BrisvaneFullMoonHue h);
const QList<BrisvaneFullMoonHue> &allValues();
} // namespace fullMoonHue

// The five colours every calendar view draws with, resolved for a light or dark appearance.
namespace calendarTheme {
QColor background(BrisvaneColorScheme scheme);
QColor cellBackground(BrisvaneColorScheme scheme);
QColor controlBackground(BrisvaneColorScheme scheme);
QColor gridLine(BrisvaneColorScheme scheme);
QColor accent(BrisvaneColorScheme scheme);
// The primary foreground (label) colour of the appearance.
QColor primary(BrisvaneColorScheme scheme);
} // namespace calendarTheme

} // namespace brisvane
