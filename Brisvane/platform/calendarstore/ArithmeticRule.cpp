#include "platform/calendarstore/ArithmeticRule.h"

#include "core/DayKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace brisvane {
namespace {

const qint64 kDay2001 = utc::daysFromCivil(2001, 1, 1);
// libical's calendar turns Julian before 1582 and stops at 2582; stay well inside.
const qint64 kFirstDay = utc::daysFromCivil(1600, 1, 1);
const qint64 kLimitDay = utc::daysFromCivil(2500, 1, 1);

qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    return -floorDiv(-a, b);
}

qint64 dayOfWall(double wall)
{
    return static_cast<qint64>(std::floor(wall / kSecondsPerDay)) + kDay2001;
}

qint64 monthIndex(qint64 day)
{
    const CivilDate c = utc::civilFromDays(day);
    return c.year * 12 + (c.month - 1);
}

} // namespace

bool ArithmeticRule::covers(double toWall)
{
    return toWall <= static_cast<double>(kLimitDay - kDay2001) * kSecondsPerDay;
}

std::optional<ArithmeticRule> ArithmeticRule::make(const RecurrenceRule &rule, double startWall, std::optional<double> endWall)
{
    using F = RecurrenceFrequency;
    const F f = rule.frequency;
    if (f != F::daily && f != F::weekly && f != F::monthly && f != F::yearly)
        return std::nullopt;
    if (!rule.weeksOfTheYear.empty() || !rule.daysOfTheYear.empty() || !rule.setPositions.empty())
        return std::nullopt;
    if (rule.interval < 1 || rule.interval > 32767 || rule.firstDayOfTheWeek < 0 || rule.firstDayOfTheWeek > 7)
        return std::nullopt;
    ArithmeticRule a;
    a.m_frequency = f;
    a.m_interval = rule.interval;
    for (const auto &d : rule.daysOfTheWeek) {
        if (d.dayOfTheWeek < 1 || d.dayOfTheWeek > 7 || std::abs(d.weekNumber) > 53)
            return std::nullopt;
        if (d.weekNumber != 0 && (f == F::daily || f == F::weekly))
            return std::nullopt;
        // libical steps through a week's days one entry at a time: a day named twice comes twice.
        if (d.weekNumber == 0 && (a.m_weekdayBits >> d.dayOfTheWeek & 1) && f == F::weekly)
            return std::nullopt;
        if (d.weekNumber == 0)
            a.m_weekdayBits |= 1 << d.dayOfTheWeek;
        a.m_weekdays.push_back({d.dayOfTheWeek, d.weekNumber});
    }
    for (int d : rule.daysOfTheMonth)
        if (d == 0 || std::abs(d) > 31 || f == F::weekly)
            return std::nullopt;
    a.m_monthDays.assign(rule.daysOfTheMonth.begin(), rule.daysOfTheMonth.end());
    for (int m : rule.monthsOfTheYear) {
        if (m < 1 || m > 12)
            return std::nullopt;
        a.m_monthBits |= 1 << m;
    }
    a.m_months.assign(rule.monthsOfTheYear.begin(), rule.monthsOfTheYear.end());

    const double whole = std::floor(startWall);
    a.m_startDay = dayOfWall(whole);
    if (a.m_startDay < kFirstDay || a.m_startDay >= kLimitDay)
        return std::nullopt;
    a.m_timeOfDay = whole - static_cast<double>(a.m_startDay - kDay2001) * kSecondsPerDay;
    a.m_fraction = startWall - whole;
    a.m_lastDay = kLimitDay - 1;
    if (endWall)
        a.m_lastDay = std::min(a.m_lastDay, dayOfWall(*endWall - a.m_timeOfDay));
    const CivilDate start = utc::civilFromDays(a.m_startDay);
    a.m_startYear = start.year;
    a.m_startMonth = start.month;
    a.m_startDayOfMonth = start.day;

    if (f == F::weekly) {
        const int weekStart = rule.firstDayOfTheWeek == 0 ? 2 : rule.firstDayOfTheWeek; // libical's default: Monday
        const int t = utc::weekday(a.m_startDay);
        const auto offset = [&](int day) { return (day - weekStart + 7) % 7; };
        if (a.m_weekdayBits == 0)
            a.m_weekdayBits = 1 << t; // the start's weekday
        for (int day = 1; day <= 7; ++day)
            if (a.m_weekdayBits >> day & 1)
                a.m_weekOffsets.push_back(offset(day));
        std::sort(a.m_weekOffsets.begin(), a.m_weekOffsets.end());
        // Weeks are counted from the week libical moves the start into: to the rule's first
        // weekday (in week order) by its own arithmetic, which lands a week early when that
        // weekday comes before the week start in Sunday-first numbering.
        const int first = (weekStart - 1 + a.m_weekOffsets.front()) % 7 + 1;
        int move = first - t;
        if (move != 0 && t < weekStart)
            move -= 7;
        qint64 anchor = a.m_startDay;
        if ((t < first && move >= 0) || move < 0)
            anchor += move;
        a.m_firstWeek = anchor - offset(utc::weekday(anchor));
    }
    return a;
}

double ArithmeticRule::wallOfDay(qint64 day) const
{
    return (static_cast<double>(day - kDay2001) * kSecondsPerDay + m_timeOfDay) + m_fraction;
}

template <typename Visit>
void ArithmeticRule::forEachDay(qint64 lo, qint64 hi, Visit visit) const
{
    lo = std::max(lo, m_startDay);
    hi = std::min(hi, m_lastDay);
    if (lo > hi)
        return;
    const qint64 interval = m_interval;
    switch (m_frequency) {
    case RecurrenceFrequency::daily:
        for (qint64 d = m_startDay + std::max<qint64>(0, ceilDiv(lo - m_startDay, interval)) * interval; d <= hi; d += interval)
            if (dailyMatches(d) && !visit(d))
                return;
        return;
    case RecurrenceFrequency::weekly: {
        const qint64 span = 7 * interval;
        for (qint64 week = m_firstWeek + std::max<qint64>(0, floorDiv(lo - m_firstWeek, span)) * span; week <= hi; week += span)
            for (int offset : m_weekOffsets) {
                const qint64 d = week + offset;
                if (d < lo)
                    continue;
                if (d > hi)
                    return;
                if (m_monthBits && !(m_monthBits >> utc::civilFromDays(d).month & 1))
                    continue;
                if (!visit(d))
                    return;
            }
        return;
    }
    case RecurrenceFrequency::monthly: {
        const qint64 first = m_startYear * 12 + (m_startMonth - 1);
        const qint64 last = monthIndex(hi);
        for (qint64 m = first + std::max<qint64>(0, ceilDiv(monthIndex(lo) - first, interval)) * interval; m <= last; m += interval) {
            const qint64 year = floorDiv(m, 12);
            const int month = static_cast<int>(m - year * 12) + 1;
            if (m_monthBits && !(m_monthBits >> month & 1))
                continue;
            const quint32 mask = monthDays(year, month);
            const qint64 base = utc::daysFromCivil(year, month, 1) - 1;
            for (int d = 1; d <= 31; ++d) {
                if (!(mask >> d & 1) || base + d < lo)
                    continue;
                if (base + d > hi || !visit(base + d))
                    return;
            }
        }
        return;
    }
    case RecurrenceFrequency::yearly: {
        const qint64 last = utc::civilFromDays(hi).year;
        const qint64 from = utc::civilFromDays(lo).year;
        for (qint64 y = m_startYear + std::max<qint64>(0, ceilDiv(from - m_startYear, interval)) * interval; y <= last; y += interval)
            for (qint64 d : yearDays(y)) {
                if (d < lo)
                    continue;
                if (d > hi || !visit(d))
                    return;
            }
        return;
    }
    }
}

void ArithmeticRule::instances(double from, double to, std::vector<double> &out) const
{
    const qint64 lo = std::max(m_startDay, dayOfWall(from) - 1);
    const qint64 hi = std::min(m_lastDay, dayOfWall(to));
    forEachDay(lo, hi, [&](qint64 day) {
        const double w = wallOfDay(day);
        if (w >= from && w < to)
            out.push_back(w);
        return true;
    });
}

std::optional<double> ArithmeticRule::lastOfCount(int count) const
{
    int seen = 0;
    qint64 last = 0;
    forEachDay(m_startDay, m_lastDay, [&](qint64 day) {
        last = day;
        return ++seen < count;
    });
    if (count < 1 || seen < count)
        return std::nullopt;
    return static_cast<double>(last - kDay2001) * kSecondsPerDay + m_timeOfDay;
}

} // namespace brisvane
