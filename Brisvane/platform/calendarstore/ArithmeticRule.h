#pragma once

#include "platform/calendarstore/RecurrenceRule.h"

#include <QtGlobal>
#include <bitset>
#include <optional>
#include <vector>

namespace brisvane {

// One repeat rule expanded by date arithmetic on wall-clock days, as RFC 5545 defines it:
// each period of the frequency (a day, a week from the week start, a month, a year) gets the
// set of days its BY parts name, BYSETPOS picks from that set, and the instances before the
// start or after the end are dropped. Any window is reached directly, without walking from
// the start. Days are proleptic Gregorian, years 1 to 9999.
class ArithmeticRule
{
public:
    // None when the start lies outside the years this expands. `endWall` is the last possible
    // instance (UNTIL, or the last instance of a COUNT) in whole wall-clock seconds.
    static std::optional<ArithmeticRule> make(const RecurrenceRule &rule, double startWall, std::optional<double> endWall);

    // Appends the instances w with from <= w < to, ascending (the series start only when the
    // rule itself gives it).
    void instances(double from, double to, std::vector<double> &out) const;

    // The whole wall-clock seconds of the rule's count-th instance counted from its start, or
    // of its last one when fewer follow; the start's when none does.
    double lastOfCount(int count) const;

    // Whether any instance follows the start.
    bool producesInstances() const;

private:
    ArithmeticRule() = default;

    struct Weekday
    {
        int day; // 1 is Sunday ... 7 is Saturday
        int position; // 0 every such day of the period
    };

    // Periods are numbered by unit (days, weeks, months or years since an origin); the
    // rule's periods are the start's unit plus multiples of the interval.
    qint64 unitOfDay(qint64 day) const;
    // The days of one unit the rule names, ascending, BYSETPOS applied.
    void unitDays(qint64 unit, std::vector<qint64> &out) const;
    bool matches(qint64 day, qint64 year, int month, int monthDay, int monthLength, int yearDay, int yearLength) const;
    bool weekNumberMatches(qint64 day, qint64 year) const;
    // Visits the instance days of [lo, hi] in order until `visit` says stop; gives up after a
    // whole Gregorian cycle of periods without one (the calendar repeats after that).
    template <typename Visit>
    void forEachDay(qint64 lo, qint64 hi, Visit visit) const;
    double wallOfDay(qint64 day) const;

    RecurrenceFrequency m_frequency = RecurrenceFrequency::daily;
    qint64 m_interval = 1;
    int m_weekStart = 2; // Monday unless the rule says otherwise
    qint64 m_startDay = 0;
    qint64 m_lastDay = 0;
    qint64 m_startUnit = 0;
    double m_timeOfDay = 0; // whole seconds
    double m_fraction = 0;

    int m_plainWeekdays = 0; // bit n for day n
    std::vector<Weekday> m_numberedWeekdays;
    bool m_weekdaysInYear = false; // numbered weekdays count through the year, not the month
    int m_months = 0; // bit n for month n; none limits nothing
    std::bitset<32> m_monthDays; // bit n for day n of the month
    std::bitset<32> m_monthDaysFromEnd; // bit n for day -n
    std::bitset<367> m_yearDays;
    std::bitset<367> m_yearDaysFromEnd;
    bool m_hasMonthDays = false;
    bool m_hasYearDays = false;
    std::bitset<54> m_weeks;
    std::bitset<54> m_weeksFromEnd;
    bool m_hasWeeks = false;
    std::vector<int> m_setPositions;
};

} // namespace brisvane
