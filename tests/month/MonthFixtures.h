#pragma once

#include "calendars/CalendarEvent.h"
#include "core/BrisvaneCycle.h"
#include "core/CivilCalendar.h"
#include "core/DayKeys.h"
#include "month/MoonBand.h"

#include <QHash>
#include <QTimeZone>

namespace brisvane::testing {

// A lunation of `length` days from `start`, with the weekday offset its start really has.
inline BrisvaneCycle lunation(const QString &start, int length)
{
    const qint64 first = *parseDayNumber(start);
    BrisvaneCycle cycle;
    cycle.moonName = QStringLiteral("Test Moon");
    cycle.moonNumber = 1;
    cycle.startDate = start;
    cycle.nextNewMoonDate = dayKey(first + length);
    cycle.currentDate = start;
    cycle.currentDay = 1;
    cycle.leadingWeekdays = (utc::weekday(first) + 5) % 7; // Monday 0 ... Sunday 6
    for (int i = 0; i < length; ++i) {
        BrisvaneCycle::Day day;
        day.number = i + 1;
        day.date = dayKey(first + i);
        day.phaseFraction = static_cast<double>(i) / length;
        day.illumination = 0.5;
        cycle.days.append(day);
    }
    return cycle;
}

inline Instant at(const QTimeZone &zone, int year, int month, int day, int hour = 0, int minute = 0)
{
    return fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), zone));
}

inline CalendarEvent timedEvent(const QString &id, Instant start, Instant end, const QString &title = QString())
{
    CalendarEvent e;
    e.id = id;
    e.title = title.isEmpty() ? id : title;
    e.start = start;
    e.end = end;
    e.color = QColor(40, 120, 200);
    e.isEditable = true;
    return e;
}

// An all-day event from the first to the last local day, both included.
inline CalendarEvent allDayEvent(const QString &id, const QTimeZone &zone, QDate first, QDate last)
{
    CalendarEvent e = timedEvent(id, fromDateTime(QDateTime(first, QTime(0, 0), zone)),
                                 fromDateTime(QDateTime(last.addDays(1), QTime(0, 0), zone)));
    e.allDay = true;
    return e;
}

// The calendar model's per-day read of projection events, over a plain list.
inline CanonicalEventsOf canonicalFrom(const QList<BrisvaneEvent> &events)
{
    QHash<QString, QList<BrisvaneEvent>> byDay;
    for (const BrisvaneEvent &e : events)
        byDay[e.start.left(10)].append(e);
    return [byDay](const QString &key) { return byDay.value(key); };
}

} // namespace brisvane::testing
