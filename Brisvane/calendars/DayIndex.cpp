#include "calendars/DayIndex.h"

#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace brisvane::DayIndex {
namespace {

// Local dates and hours of instants near a window, with the zone's offsets looked up once:
// asking the zone for every event of a lunation costs more than the rest of the index.
// Instants outside the window are read through the calendar.
class LocalClock
{
public:
    LocalClock(const CivilCalendar &calendar, const DateInterval &window)
        : m_calendar(calendar)
    {
        const QTimeZone &zone = calendar.timeZone();
        const Instant from = window.start - Seconds(2 * kSecondsPerDay);
        const Instant to = window.end + Seconds(2 * kSecondsPerDay);
        if (!isFinite(from) || !isFinite(to) || !(from < to))
            return;
        if (calendar.isUtc()) {
            m_from = from;
            m_to = to;
            return;
        }
        if (!zone.hasTransitions())
            return;
        m_initial = zone.offsetFromUtc(toDateTime(from));
        for (const QTimeZone::OffsetData &t : zone.transitions(toDateTime(from), toDateTime(to))) {
            m_at.push_back(static_cast<double>(t.atUtc.toMSecsSinceEpoch()) / 1000.0);
            m_offset.push_back(t.offsetFromUtc);
        }
        m_from = from;
        m_to = to;
    }

    qint64 dayNumber(Instant t) const
    {
        if (const auto wall = wallSeconds(t))
            return static_cast<qint64>(std::floor(*wall / kSecondsPerDay));
        const CivilDate d = m_calendar.date(t);
        return utc::daysFromCivil(d.year, d.month, d.day);
    }

    int hour(Instant t) const
    {
        if (const auto wall = wallSeconds(t)) {
            const double ofDay = *wall - std::floor(*wall / kSecondsPerDay) * kSecondsPerDay;
            return static_cast<int>(std::floor(ofDay / 3600.0));
        }
        return m_calendar.toLocal(t).time().hour();
    }

    bool isMidnight(Instant t) const
    {
        if (const auto wall = wallSeconds(t))
            return *wall == std::floor(*wall / kSecondsPerDay) * kSecondsPerDay;
        return m_calendar.startOfDay(t) == t;
    }

private:
    std::optional<double> wallSeconds(Instant t) const
    {
        if (!(m_from <= t && t < m_to))
            return std::nullopt;
        const double s = unixSeconds(t);
        const auto after = std::upper_bound(m_at.begin(), m_at.end(), s);
        const int offset = after == m_at.begin() ? m_initial : m_offset[static_cast<std::size_t>(after - m_at.begin() - 1)];
        return s + offset;
    }

    const CivilCalendar &m_calendar;
    Instant m_from{};
    Instant m_to{};
    int m_initial = 0;
    std::vector<double> m_at;
    std::vector<int> m_offset;
};

// The local days an event is listed on: the rule of the displayed range and the multi-day
// test, on local dates.
struct ListedDays
{
    qint64 first = 0;
    qint64 last = 0;
    bool multiday = false;
};

ListedDays listedDays(const CalendarEvent &event, const LocalClock &clock)
{
    const qint64 first = clock.dayNumber(event.start);
    const qint64 last = clock.dayNumber(std::max(event.start, event.end - Seconds(1)));
    if (last <= first)
        return {first, first, false};
    if (event.allDay || last > first + 1)
        return {first, last, true};
    // Ends on the next day: from 06:00 on it is more than a late evening, and ending at the
    // midnight that closes that day means it ran through all of it.
    return {first, last, clock.isMidnight(event.end) || clock.hour(event.end) >= 6};
}

} // namespace

QHash<QString, QList<CalendarEvent>> events(const QList<CalendarEvent> &events, const DateInterval &window,
                                            const CivilCalendar &calendar)
{
    const LocalClock clock(calendar, window);
    const qint64 windowFirst = clock.dayNumber(window.start);
    const qint64 windowLast = clock.dayNumber(std::max(window.start, window.end - Seconds(1)));

    QHash<qint64, QList<CalendarEvent>> byDay;
    for (const CalendarEvent &event : events) {
        const ListedDays days = listedDays(event, clock);
        const qint64 first = days.multiday ? std::max(days.first, windowFirst) : days.first;
        const qint64 last = days.multiday ? std::min(days.last, windowLast) : days.first;
        if (first > last) {
            // Touches the window by less than a day: it still belongs somewhere.
            byDay[days.first].append(event);
            continue;
        }
        for (qint64 day = first; day <= last; ++day)
            byDay[day].append(event);
    }

    QHash<QString, QList<CalendarEvent>> index;
    index.reserve(byDay.size());
    for (auto it = byDay.begin(); it != byDay.end(); ++it) {
        QList<CalendarEvent> &list = it.value();
        std::stable_sort(list.begin(), list.end(), [](const CalendarEvent &x, const CalendarEvent &y) {
            if (x.allDay != y.allDay)
                return x.allDay;
            return x.start < y.start;
        });
        index.insert(dayKey(it.key()), std::move(list));
    }
    return index;
}

QHash<QString, QList<CalendarReminder>> reminders(const QList<CalendarReminder> &reminders, const CivilCalendar &calendar)
{
    QHash<QString, QList<CalendarReminder>> index;
    for (const CalendarReminder &reminder : reminders)
        index[dayKey(reminder.dueDate, calendar)].append(reminder);
    for (auto &list : index) {
        std::stable_sort(list.begin(), list.end(), [](const CalendarReminder &x, const CalendarReminder &y) {
            if (x.dueDate != y.dueDate)
                return x.dueDate < y.dueDate;
            return x.title < y.title;
        });
    }
    return index;
}

} // namespace brisvane::DayIndex
