#pragma once

#include "platform/calendarstore/RecurrenceRule.h"

#include <QtGlobal>
#include <optional>
#include <vector>

namespace brisvane {

// One repeat rule of the forms the product writes (daily, weekly, monthly or yearly with an
// interval; plain weekdays, numbered weekdays in a month or year, days of the month, months,
// a week start) expanded by date arithmetic on wall-clock days. It reads every rule exactly
// as libical does, quirks included, and jumps straight to any window; rules with other parts,
// and years libical's calendar counts differently, are left to libical.
class ArithmeticRule
{
public:
    // None when the rule or its start is outside what this expands. `endWall` is the last
    // possible instance (UNTIL, or the last instance of a COUNT) in whole wall-clock seconds.
    static std::optional<ArithmeticRule> make(const RecurrenceRule &rule, double startWall, std::optional<double> endWall);

    // Whether a window ending at this wall-clock time lies in the years this expands.
    static bool covers(double toWall);

    // Appends the instances w with from <= w < to, ascending (the series start only when the
    // rule itself gives it).
    void instances(double from, double to, std::vector<double> &out) const;

    // The whole wall-clock seconds of the rule's count-th instance, counted from its start;
    // none when fewer instances come before the end of the years this expands.
    std::optional<double> lastOfCount(int count) const;

private:
    ArithmeticRule() = default;

    // Visits the matching days (days since 1970) of [lo, hi] in order until `visit` says stop.
    template <typename Visit>
    void forEachDay(qint64 lo, qint64 hi, Visit visit) const;
    bool dailyMatches(qint64 day) const;
    quint32 monthDays(qint64 year, int month) const;
    quint32 monthDaysByNumber(qint64 year, int month) const;
    quint32 weekdaysIn(int firstWeekday, int length) const;
    std::vector<qint64> yearDays(qint64 year) const;
    double wallOfDay(qint64 day) const;

    struct Weekday
    {
        int day; // 1 is Sunday ... 7 is Saturday
        int position; // 0 every such day of the period
    };

    RecurrenceFrequency m_frequency = RecurrenceFrequency::daily;
    int m_interval = 1;
    qint64 m_startDay = 0;
    qint64 m_lastDay = 0;
    double m_timeOfDay = 0; // whole seconds
    double m_fraction = 0;
    qint64 m_startYear = 0;
    int m_startMonth = 1;
    int m_startDayOfMonth = 1;
    std::vector<Weekday> m_weekdays;
    int m_weekdayBits = 0; // plain weekdays, bit n for day n
    std::vector<int> m_monthDays;
    std::vector<int> m_months; // as given
    int m_monthBits = 0;       // bit n for month n
    std::vector<int> m_weekOffsets; // weekly: days after the week's start, ascending
    qint64 m_firstWeek = 0;         // weekly: the first day of the week counting starts from
};

} // namespace brisvane
