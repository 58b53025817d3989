#include "platform/calendarstore/ArithmeticRule.h"

#include "core/DayKeys.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>

// The days a rule names within one period (a day, a month, a year), as libical reads them.
namespace brisvane {
namespace {

bool isLeap(qint64 year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(qint64 year, int month)
{
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kLengths[month - 1];
}

// The weekdays of a period (a month, or a year when no months are named) that starts on
// `firstWeekday` and lasts `length` days, as libical counts them: "1FR" the first Friday,
// "-1FR" the last, "FR" every one. `set` gets days of the period counted from 1.
template <typename Set>
void weekdaysOfPeriod(const auto &weekdays, int firstWeekday, int length, Set set)
{
    const int lastWeekday = (firstWeekday - 1 + length - 1) % 7 + 1;
    for (const auto &w : weekdays) {
        const int first = (w.day + 7 - firstWeekday) % 7 + 1;
        const int last = length - (lastWeekday + 7 - w.day) % 7;
        if (w.position == 0) {
            for (int d = first; d <= length; d += 7)
                set(d);
        } else if (w.position > 0) {
            if (const int d = first + (w.position - 1) * 7; d <= last)
                set(d);
        } else if (const int d = last + (w.position + 1) * 7; d >= first) {
            set(d);
        }
    }
}

} // namespace

bool ArithmeticRule::dailyMatches(qint64 day) const
{
    // Every part limits a daily rule; a negative day of the month never matches in libical.
    if (m_weekdayBits && !(m_weekdayBits >> utc::weekday(day) & 1))
        return false;
    if (!m_monthBits && m_monthDays.empty())
        return true;
    const CivilDate c = utc::civilFromDays(day);
    if (m_monthBits && !(m_monthBits >> c.month & 1))
        return false;
    return m_monthDays.empty() || std::find(m_monthDays.begin(), m_monthDays.end(), c.day) != m_monthDays.end();
}

quint32 ArithmeticRule::monthDaysByNumber(qint64 year, int month) const
{
    // Without days of the month, the start's day stands in (and a month too short has none).
    const int length = daysInMonth(year, month);
    quint32 mask = 0;
    if (m_monthDays.empty()) {
        if (m_startDayOfMonth <= length)
            mask |= 1u << m_startDayOfMonth;
        return mask;
    }
    for (int d : m_monthDays)
        if (std::abs(d) <= length)
            mask |= 1u << (d > 0 ? d : length + d + 1);
    return mask;
}

quint32 ArithmeticRule::weekdaysIn(int firstWeekday, int length) const
{
    quint32 mask = 0;
    weekdaysOfPeriod(m_weekdays, firstWeekday, length, [&](int d) { mask |= 1u << d; });
    return mask;
}

quint32 ArithmeticRule::monthDays(qint64 year, int month) const
{
    const quint32 byNumber = monthDaysByNumber(year, month);
    if (m_weekdays.empty())
        return byNumber;
    const quint32 byWeekday = weekdaysIn(utc::weekday(utc::daysFromCivil(year, month, 1)), daysInMonth(year, month));
    return m_monthDays.empty() ? byWeekday : byNumber & byWeekday;
}

std::vector<qint64> ArithmeticRule::yearDays(qint64 year) const
{
    const qint64 jan1 = utc::daysFromCivil(year, 1, 1);
    const int length = isLeap(year) ? 366 : 365;
    // Days of the named months (the start's month when none is named).
    const std::vector<int> months = m_months.empty() ? std::vector<int>{m_startMonth} : m_months;
    std::bitset<367> days;
    for (int month : months) {
        const int offset = static_cast<int>(utc::daysFromCivil(year, month, 1) - jan1);
        const quint32 mask = monthDaysByNumber(year, month);
        for (int d = 1; d <= 31; ++d)
            if (mask >> d & 1)
                days.set(static_cast<std::size_t>(offset + d));
    }
    if (!m_weekdays.empty()) {
        // Numbered weekdays count within each named month, else within the year; with days of
        // the month as well, a day must be both.
        const bool limiting = !m_monthDays.empty();
        const std::bitset<367> byNumber = days;
        if (!m_months.empty()) {
            for (int month : m_months) {
                const qint64 first = utc::daysFromCivil(year, month, 1);
                const int offset = static_cast<int>(first - jan1);
                const int monthLength = daysInMonth(year, month);
                const quint32 mask = weekdaysIn(utc::weekday(first), monthLength);
                for (int d = 1; d <= monthLength; ++d) {
                    const auto doy = static_cast<std::size_t>(offset + d);
                    days[doy] = (mask >> d & 1) && (!limiting || byNumber[doy]);
                }
            }
        } else {
            std::bitset<367> byWeekday;
            weekdaysOfPeriod(m_weekdays, utc::weekday(jan1), length, [&](int d) { byWeekday.set(static_cast<std::size_t>(d)); });
            days = limiting ? (byNumber & byWeekday) : byWeekday;
        }
    }
    std::vector<qint64> out;
    for (int doy = 1; doy <= length; ++doy)
        if (days[static_cast<std::size_t>(doy)])
            out.push_back(jan1 + doy - 1);
    return out;
}

} // namespace brisvane
