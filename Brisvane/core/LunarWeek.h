#pragma once

#include "core/CivilCalendar.h"
#include "core/Instant.h"

#include <QList>
#include <QString>
#include <optional>

namespace brisvane {

// The seven weekdays, Monday first (raw values 0...6), with their Norse names.
enum class LunarWeekday { monday = 0, tuesday, wednesday, thursday, friday, saturday, sunday };

namespace lunarWeekday {
std::optional<LunarWeekday> fromNumber(int raw);
const QList<LunarWeekday> &allValues();
inline int number(LunarWeekday d) { return static_cast<int>(d); }
QString norseName(LunarWeekday d);
QString norseShort(LunarWeekday d);
QString scriptKey(LunarWeekday d);
QString englishShort(LunarWeekday d);
// The weekday of the instant in the calendar (platform numbering 1 = Sunday; anything
// unexpected is Saturday).
LunarWeekday forDate(Instant t, const CivilCalendar &calendar = CivilCalendar::utc());
LunarWeekday fromPlatformWeekday(int weekday);
} // namespace lunarWeekday

// The first day of the calendar week.
enum class LunarWeekStart { monday, sunday };

namespace lunarWeekStart {
std::optional<LunarWeekStart> fromString(const QString &raw);
QString toString(LunarWeekStart s);
const QList<LunarWeekStart> &allValues();
QString norseTitle(LunarWeekStart s);
QString englishTitle(LunarWeekStart s);
// One grid row, left to right.
QList<LunarWeekday> weekdays(LunarWeekStart s);
// Blank cells before a row's first day, given its Monday-based offset 0...6.
int leadingBlankCount(LunarWeekStart s, int mondayOffset);
} // namespace lunarWeekStart

} // namespace brisvane
