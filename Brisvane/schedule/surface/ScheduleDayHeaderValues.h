#pragma once

#include "core/BrisvaneProjection.h"
#include "core/LunarWeek.h"
#include "stories/CalendarLoreTopic.h"

#include <functional>
#include <optional>

namespace brisvane {

// The two lines above a day column: the weekday title, and the day's relation to the nearest
// full or new moon (or, with Gregorian dates, the civil date).
struct ScheduleDayHeaderValues
{
    Instant day; // the projection day
    QString dayKey;
    LunarWeekday weekday = LunarWeekday::monday;
    QString weekdayTitle;
    QString moonText; // a single blank keeps the line when there is nothing to say
    std::optional<CalendarLoreTopic> moonTopic; // none: the moon line is plain text
    bool isSelected = false;

    CalendarLoreTopic weekdayTopic() const { return CalendarLoreTopic::weekday(weekday); }
    // "calendar-schedule-day-" and the day key.
    QString accessibilityIdentifier() const;
    bool operator==(const ScheduleDayHeaderValues &) const = default;
};

struct ScheduleDayHeaderInputs
{
    Instant day;
    QString selectedDayKey;
    const BrisvaneProjection *projection = nullptr;
    // The model's weekday title for the runes flag.
    std::function<QString(LunarWeekday, bool)> weekdayTitle;
    bool showGregorianDates = false;
    bool showRunes = false;
    LunarWeekStart weekStart = LunarWeekStart::monday;
};

ScheduleDayHeaderValues buildScheduleDayHeader(const ScheduleDayHeaderInputs &inputs);

// "5 Jan": the day's UTC date in English, so a UTC midnight names its own day.
QString scheduleCivilLabel(Instant day);

} // namespace brisvane
