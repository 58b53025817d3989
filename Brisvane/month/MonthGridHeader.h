#pragma once

#include "core/LunarWeek.h"
#include "stories/CalendarLoreTopic.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace brisvane {

// One weekday header button over the grid; a click opens the weekday's story.
struct MonthWeekdayHeaderValues
{
    LunarWeekday weekday = LunarWeekday::monday;
    QString title;
    QString accessibilityLabel;
    QString helpText;
    CalendarLoreTopic topic = CalendarLoreTopic::weekday(LunarWeekday::monday);
    bool operator==(const MonthWeekdayHeaderValues &) const = default;
};

// The calendar model's weekday title for the rune setting.
using WeekdayTitleOf = std::function<QString(LunarWeekday weekday, bool showRunes)>;

// The row of headers in the week start's order: English names under the Gregorian preview,
// the model's titles otherwise; help texts always name the Norse weekday.
QList<MonthWeekdayHeaderValues> monthWeekdayHeaders(LunarWeekStart weekStart, bool showGregorianDates, bool showRunes,
                                                    const WeekdayTitleOf &weekdayTitle);

// What stands in the grid's place without a lunation.
struct MonthUnavailableState
{
    QString title;
    QString description;
    bool showsSpinner = false; // otherwise a "Try again" button
    bool operator==(const MonthUnavailableState &) const = default;
};

MonthUnavailableState monthUnavailableState(bool hasProjection, bool isLoadingProjection,
                                            const std::optional<QString> &projectionError);

} // namespace brisvane
