/*
 * Turns a recurrence rule into instance times in two stages. make() checks the rule once and folds
 * its lists into bit masks and day numbers, and the const queries rely on the ranges it checked.
 * They go through forEachDay(), which steps from period to period, has unitDays() collect each
 * period's days, and hands the days inside the asked range to a visitor. Day numbers count from
 * 1970-01-01 while wall times are seconds from 2001-01-01; dayOfWall() and wallOfDay() convert
 * between the two.
 */
#include "platform/calendarstore/ArithmeticRule.h"

#include "core/DayKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace brisvane {
namespace {

using F = RecurrenceFrequency;

// Wall time 0 is midnight of this day, so it is the offset between wall times and day numbers.
const qint64 kDay2001 = utc::daysFromCivil(2001, 1, 1);
const qint64 kFirstDay = utc::daysFromCivil(1, 1, 1);
const qint64 kLastDay = utc::daysFromCivil(9999, 12, 31);
// Far enough for any day of the years above; keeps casts of huge or infinite times defined.
constexpr double kWallLimit = 4e11;

// Rounds down for negative `a` too, where plain division would round towards zero: floorDiv(-1, 7)
// is -1, not 0. `b` must be positive. Days before 1970 need this to land in the right week.
qint64 floorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

qint64 ceilDiv(qint64 a, qint64 b) { return -floorDiv(-a, b); }

qint64 dayOfWall(double wall)
{
    // A NaN would pass through std::clamp, and casting it to an integer is undefined.
    if (std::isnan(wall))
        return kFirstDay;
    return static_cast<qint64>(std::floor(std::clamp(wall, -kWallLimit, kWallLimit) / kSecondsPerDay)) + kDay2001;
}

bool isLeap(qint64 year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(qint64 year, int month)
{
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kLengths[month - 1];
}

// Periods of each frequency in one Gregorian cycle of 400 years (146097 days, 20871 weeks):
// the days a period names repeat after that many periods.
qint64 cycleUnits(F frequency)
{
    switch (frequency) {
    case F::daily: return 146097;
    case F::weekly: return 20871;
    case F::monthly: return 4800;
    case F::yearly: return 400;
    }
    return 400;
}

// The first day of week 1 of a year: the week (from the week start) that holds at least four
// of the year's days (RFC 5545 BYWEEKNO, as ISO 8601 with the rule's week start).
qint64 firstWeekStart(qint64 year, int weekStart)
{
    const qint64 jan1 = utc::daysFromCivil(year, 1, 1);
    // Days from the latest week start up to January 1. With 3 or fewer, at least four days of that
    // week fall in the year. January 1, 2021 was a Friday: with Monday weeks `into` is 4, so week
    // 1 starts on January 4.
    const int into = (utc::weekday(jan1) - weekStart + 7) % 7;
    return into <= 3 ? jan1 - into : jan1 + 7 - into;
}

} // namespace

std::optional<ArithmeticRule> ArithmeticRule::make(const RecurrenceRule &rule, double startWall, std::optional<double> endWall)
{
    const F f = rule.frequency;
    if (f != F::daily && f != F::weekly && f != F::monthly && f != F::yearly)
        return std::nullopt;
    // forEachDay() divides by the interval and steps by it, so 0 must not get through. A week
    // start of 0 means unset and becomes Monday below.
    if (rule.interval < 1 || rule.firstDayOfTheWeek < 0 || rule.firstDayOfTheWeek > 7 || !std::isfinite(startWall))
        return std::nullopt;
    ArithmeticRule a;
    a.m_frequency = f;
    a.m_interval = rule.interval;
    a.m_weekStart = rule.firstDayOfTheWeek == 0 ? 2 : rule.firstDayOfTheWeek;

    const double whole = std::floor(startWall);
    a.m_startDay = dayOfWall(whole);
    if (a.m_startDay < kFirstDay || a.m_startDay > kLastDay)
        return std::nullopt;
    // Splits the start into day, whole seconds of the day and fraction: 118800.5 becomes January
    // 2, 2001, 32400 (09:00) and 0.5.
    a.m_timeOfDay = whole - static_cast<double>(a.m_startDay - kDay2001) * kSecondsPerDay;
    a.m_fraction = startWall - whole;
    a.m_lastDay = kLastDay;
    // Taking off the time of day first gives the last day whose instance is not after the end. For
    // a 09:00 series ending on the 10th at 08:00, that is the 9th.
    if (endWall)
        a.m_lastDay = std::min(a.m_lastDay, dayOfWall(*endWall - a.m_timeOfDay));

    for (const auto &d : rule.daysOfTheWeek) {
        if (d.dayOfTheWeek < 1 || d.dayOfTheWeek > 7)
            return std::nullopt;
        // A number means the n-th such day of a month or year; daily and weekly rules have none.
        if (d.weekNumber == 0 || f == F::daily || f == F::weekly)
            a.m_plainWeekdays |= 1 << d.dayOfTheWeek;
        else
            a.m_numberedWeekdays.push_back({d.dayOfTheWeek, d.weekNumber});
    }
    // In a yearly rule without months, the 20th Monday is the 20th of the year; otherwise the
    // number counts within a month.
    a.m_weekdaysInYear = f == F::yearly && rule.monthsOfTheYear.empty();
    for (int m : rule.monthsOfTheYear) {
        if (m < 1 || m > 12)
            return std::nullopt;
        a.m_months |= 1 << m;
    }
    // Sets bit |v| in the set for its sign: 15 goes to `fromStart`, -1 to bit 1 of `fromEnd`. Zero
    // names no day, and the limit keeps the index inside the bitset, whose set() throws beyond its
    // size.
    const auto setBits = [](const QList<int> &values, int limit, auto &fromStart, auto &fromEnd) {
        for (int v : values) {
            if (v == 0 || std::abs(v) > limit)
                return false;
            (v > 0 ? fromStart : fromEnd).set(static_cast<std::size_t>(std::abs(v)));
        }
        return true;
    };
    if (!setBits(rule.daysOfTheMonth, 31, a.m_monthDays, a.m_monthDaysFromEnd) ||
        !setBits(rule.daysOfTheYear, 366, a.m_yearDays, a.m_yearDaysFromEnd) ||
        !setBits(rule.weeksOfTheYear, 53, a.m_weeks, a.m_weeksFromEnd))
        return std::nullopt;
    a.m_hasMonthDays = !rule.daysOfTheMonth.empty();
    a.m_hasYearDays = !rule.daysOfTheYear.empty();
    a.m_hasWeeks = !rule.weeksOfTheYear.empty();
    for (int p : rule.setPositions) {
        if (p == 0 || std::abs(p) > 366)
            return std::nullopt;
        a.m_setPositions.push_back(p);
    }

    // A rule that names no day takes the start's: its weekday, day of the month, or date.
    const CivilDate start = utc::civilFromDays(a.m_startDay);
    if (!a.m_hasWeeks && !a.m_hasYearDays && !a.m_hasMonthDays && rule.daysOfTheWeek.empty()) {
        if (f == F::yearly) {
            if (!a.m_months)
                a.m_months = 1 << start.month;
            a.m_monthDays.set(static_cast<std::size_t>(start.day));
            a.m_hasMonthDays = true;
        } else if (f == F::monthly) {
            a.m_monthDays.set(static_cast<std::size_t>(start.day));
            a.m_hasMonthDays = true;
        } else if (f == F::weekly) {
            a.m_plainWeekdays = 1 << utc::weekday(a.m_startDay);
        }
    }
    // Has to come after the frequency and week start are set, as unitOfDay() reads both.
    a.m_startUnit = a.unitOfDay(a.m_startDay);
    return a;
}

qint64 ArithmeticRule::unitOfDay(qint64 day) const
{
    switch (m_frequency) {
    case F::daily: return day;
    // With Monday weeks the offset is 4, so unit 0 runs from January 5 to 11, 1970, and January 1
    // to 4 fall in unit -1. unitDays() adds the same offset back; the two must agree.
    case F::weekly:
        // Day 0 (1970-01-01) was a Thursday; weeks count from the first week start on or after it.
        return floorDiv(day - (m_weekStart - 5 + 7) % 7, 7);
    case F::monthly: {
        const CivilDate c = utc::civilFromDays(day);
        // Months in one running count, so that an interval carries over the year's end; unitDays()
        // splits the number again.
        return c.year * 12 + (c.month - 1);
    }
    case F::yearly: return utc::civilFromDays(day).year;
    }
    return day;
}

bool ArithmeticRule::weekNumberMatches(qint64 day, qint64 year) const
{
    // Days around New Year can belong to a week of the neighbouring year. With Monday weeks,
    // January 1, 2021 comes before that year's week 1, so it is counted from December 30, 2019 and
    // is in week 53 of 2020.
    qint64 weekYear = year;
    qint64 first = firstWeekStart(year, m_weekStart);
    if (day < first) {
        --weekYear;
        first = firstWeekStart(weekYear, m_weekStart);
    } else if (const qint64 next = firstWeekStart(year + 1, m_weekStart); day >= next) {
        ++weekYear;
        first = next;
    }
    const qint64 week = (day - first) / 7 + 1;
    // A year has 52 or 53 weeks, so week -1 is found from the distance between two first weeks.
    const qint64 weeks = (firstWeekStart(weekYear + 1, m_weekStart) - first) / 7;
    return m_weeks.test(static_cast<std::size_t>(week)) || m_weeksFromEnd.test(static_cast<std::size_t>(weeks - week + 1));
}

// Tests one day against the rule's parts; those given must all hold, while the values within one
// part are alternatives. `yearDay` counts only for rules that use days of the year or weekdays
// numbered through it; visitMonth() passes no real one otherwise.
bool ArithmeticRule::matches(qint64 day, qint64 year, int month, int monthDay, int monthLength, int yearDay, int yearLength) const
{
    if (m_months && !(m_months >> month & 1))
        return false;
    if (m_hasMonthDays && !m_monthDays.test(static_cast<std::size_t>(monthDay)) &&
        !m_monthDaysFromEnd.test(static_cast<std::size_t>(monthLength - monthDay + 1)))
        return false;
    if (m_hasYearDays && !m_yearDays.test(static_cast<std::size_t>(yearDay)) &&
        !m_yearDaysFromEnd.test(static_cast<std::size_t>(yearLength - yearDay + 1)))
        return false;
    // Without weekdays, only the week numbers are left to decide.
    if (!m_plainWeekdays && m_numberedWeekdays.empty())
        return !m_hasWeeks || weekNumberMatches(day, year);
    const int weekday = utc::weekday(day);
    bool named = m_plainWeekdays >> weekday & 1;
    if (!named) {
        const int into = m_weekdaysInYear ? yearDay : monthDay;
        const int length = m_weekdaysInYear ? yearLength : monthLength;
        // Day 29 of a 31-day month is the fifth of its weekday from the start, (29 - 1) / 7 + 1,
        // and the first from the end, (31 - 29) / 7 + 1.
        const int nth = (into - 1) / 7 + 1;
        const int nthFromEnd = (length - into) / 7 + 1;
        for (const Weekday &w : m_numberedWeekdays)
            if (w.day == weekday && (w.position > 0 ? nth == w.position : nthFromEnd == -w.position))
                named = true;
    }
    return named && (!m_hasWeeks || weekNumberMatches(day, year));
}

void ArithmeticRule::unitDays(qint64 unit, std::vector<qint64> &out) const
{
    out.clear();
    // Most daily and weekly rules name weekdays only: no calendar dates to work out.
    const bool weekdaysOnly = !m_months && !m_hasMonthDays && !m_hasYearDays && !m_hasWeeks && m_numberedWeekdays.empty();
    const bool needsYearDay = m_hasYearDays || m_weekdaysInYear;
    // `monthStart` must be the day number of the month's first day. `toDay` is cut to the month's
    // length, so callers pass 31 for a whole month.
    const auto visitMonth = [&](qint64 year, int month, qint64 monthStart, int fromDay, int toDay) {
        const int length = daysInMonth(year, month);
        const qint64 yearStart = needsYearDay ? utc::daysFromCivil(year, 1, 1) : 0;
        const int yearLength = isLeap(year) ? 366 : 365;
        for (int d = fromDay; d <= std::min(toDay, length); ++d) {
            const qint64 day = monthStart + d - 1;
            if (matches(day, year, month, d, length, static_cast<int>(day - yearStart) + 1, yearLength))
                out.push_back(day);
        }
    };
    const auto visitDay = [&](qint64 day) {
        if (weekdaysOnly) {
            // With no weekdays at all the rule is a bare daily one, and each day counts.
            if (!m_plainWeekdays || (m_plainWeekdays >> utc::weekday(day) & 1))
                out.push_back(day);
            return;
        }
        // Each day gets its own date because a week can straddle two months or years.
        const CivilDate c = utc::civilFromDays(day);
        visitMonth(c.year, c.month, day - c.day + 1, c.day, c.day);
    };
    switch (m_frequency) {
    case F::daily: visitDay(unit); break;
    case F::weekly: {
        const qint64 first = unit * 7 + (m_weekStart - 5 + 7) % 7;
        for (qint64 day = first; day < first + 7; ++day)
            visitDay(day);
        break;
    }
    case F::monthly: {
        const qint64 year = floorDiv(unit, 12);
        const int month = static_cast<int>(unit - year * 12) + 1;
        if (!m_months || (m_months >> month & 1))
            visitMonth(year, month, utc::daysFromCivil(year, month, 1), 1, 31);
        break;
    }
    case F::yearly: {
        // The loop's step adds the length of the month just passed before moving on, so
        // `monthStart` stays right across months the rule leaves out.
        qint64 monthStart = utc::daysFromCivil(unit, 1, 1);
        for (int month = 1; month <= 12; monthStart += daysInMonth(unit, month), ++month)
            if (!m_months || (m_months >> month & 1))
                visitMonth(unit, month, monthStart, 1, 31);
        break;
    }
    }
    if (m_setPositions.empty() || out.empty())
        return;
    std::vector<qint64> picked;
    const auto size = static_cast<qint64>(out.size());
    for (int p : m_setPositions) {
        // Position 1 is index 0 and -1 the last day; positions beyond the set pick nothing.
        const qint64 index = p > 0 ? p - 1 : size + p;
        if (index >= 0 && index < size)
            picked.push_back(out[static_cast<std::size_t>(index)]);
    }
    // Positions may come in any order, and 1 and -1 name the same day in a set of one.
    // forEachDay() needs ascending days without repeats.
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    out = std::move(picked);
}

template <typename Visit>
void ArithmeticRule::forEachDay(qint64 lo, qint64 hi, Visit visit) const
{
    lo = std::max(lo, m_startDay);
    hi = std::min(hi, m_lastDay);
    if (lo > hi)
        return;
    const qint64 lastUnit = unitOfDay(hi);
    // Jumps to the first of the rule's periods not before the one holding `lo`. With interval 2,
    // start unit 10 and `lo` in unit 13, ceilDiv(3, 2) is 2 and the walk begins at unit 14.
    qint64 unit = m_startUnit + std::max<qint64>(0, ceilDiv(unitOfDay(lo) - m_startUnit, m_interval)) * m_interval;
    const qint64 giveUp = cycleUnits(m_frequency);
    qint64 empty = 0;
    std::vector<qint64> days;
    for (; unit <= lastUnit; unit += m_interval) {
        unitDays(unit, days);
        if (days.empty()) {
            // Ends rules that can never match, such as February 30, without walking on to the year
            // 9999.
            if (++empty >= giveUp)
                return;
            continue;
        }
        empty = 0;
        for (qint64 day : days) {
            // Dropped only now, since set positions count over the whole period, including its
            // days before the start.
            if (day < lo)
                continue;
            if (day > hi || !visit(day))
                return;
        }
    }
}

double ArithmeticRule::wallOfDay(qint64 day) const
{
    // Whole seconds are added first, which a double holds exactly in these years; only the
    // fraction's addition can round.
    return (static_cast<double>(day - kDay2001) * kSecondsPerDay + m_timeOfDay) + m_fraction;
}

void ArithmeticRule::instances(double from, double to, std::vector<double> &out) const
{
    // Written as a negation so that a NaN bound also gives nothing.
    if (!(from < to))
        return;
    // The day range is deliberately wider than the window; the test on the full time below
    // decides.
    forEachDay(dayOfWall(from) - 1, dayOfWall(to), [&](qint64 day) {
        const double w = wallOfDay(day);
        if (w >= from && w < to)
            out.push_back(w);
        return true;
    });
}

double ArithmeticRule::lastOfCount(int count) const
{
    int seen = 0;
    qint64 last = m_startDay;
    if (count > 0)
        forEachDay(m_startDay, m_lastDay, [&](qint64 day) {
            last = day;
            return ++seen < count;
        });
    // Leaves the fraction out, so the result can serve as the `endWall` of make().
    return static_cast<double>(last - kDay2001) * kSecondsPerDay + m_timeOfDay;
}

bool ArithmeticRule::producesInstances() const
{
    bool found = false;
    // Starts the day after, since a day holds at most one instance. The visitor notes the first
    // hit and stops the walk.
    forEachDay(m_startDay + 1, m_lastDay, [&](qint64) { return !(found = true); });
    return found;
}

} // namespace brisvane
