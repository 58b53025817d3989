/*
 * Picks a fixed colour for a topic by its kind, and for months and weekdays also by their value.
 * Articles and stories leave the switch and take the colour at its end. A month topic must carry
 * its number and a weekday topic its weekday, since both are dereferenced directly.
 */
#include "stories/CalendarLoreAccent.h"

namespace brisvane {

namespace {
QColor rgb(double red, double green, double blue) { return QColor::fromRgbF(float(red), float(green), float(blue)); }

QColor monthAccent(int number)
{
    // Tests both ends of the year, so 12 and 1 look alike although the numbers lie apart.
    if (number == 1 || number == 12)
        return rgb(0.32, 0.17, 0.10);
    if (number >= 2 && number <= 4)
        return rgb(0.10, 0.16, 0.26);
    if (number >= 5 && number <= 8)
        return rgb(0.14, 0.28, 0.23);
    // 9 to 11, 13 and numbers no lunation has.
    return rgb(0.32, 0.26, 0.12);
}

QColor weekdayAccent(LunarWeekday weekday)
{
    switch (weekday) {
    case LunarWeekday::monday:
    case LunarWeekday::wednesday: return rgb(0.17, 0.18, 0.31);
    case LunarWeekday::tuesday:
    case LunarWeekday::thursday: return rgb(0.30, 0.16, 0.12);
    case LunarWeekday::friday:
    case LunarWeekday::saturday: return rgb(0.12, 0.27, 0.25);
    case LunarWeekday::sunday: return rgb(0.35, 0.27, 0.13);
    }
    // Reached only by a value that is none of the enumerators, which then gets Sunday's colour.
    return rgb(0.35, 0.27, 0.13);
}
} // namespace

QColor calendarLoreAccent(const CalendarLoreTopic &topic)
{
    switch (topic.kind()) {
    case CalendarLoreTopic::Kind::month: return monthAccent(*topic.monthNumber());
    case CalendarLoreTopic::Kind::weekday: return weekdayAccent(*topic.weekdayValue());
    case CalendarLoreTopic::Kind::event: return rgb(0.24, 0.19, 0.11);
    case CalendarLoreTopic::Kind::article:
    case CalendarLoreTopic::Kind::story: break;
    }
    return rgb(0.13, 0.23, 0.25);
}

} // namespace brisvane
