#pragma once

#include "core/DayKeys.h"
#include "core/Instant.h"

#include <QLocale>
#include <QTimeZone>
#include <optional>

namespace brisvane {

// The one helper for civil (wall-clock) arithmetic: a Gregorian calendar in an explicit
// time zone and locale. Start of day and day steps are DST-safe.
class CivilCalendar
{
public:
    explicit CivilCalendar(QTimeZone zone, QLocale locale = QLocale());

    static CivilCalendar utc();
    // The user's current zone and locale (TZ and LANG on this system).
    static CivilCalendar current();

    const QTimeZone &timeZone() const { return m_zone; }
    const QLocale &locale() const { return m_locale; }
    bool isUtc() const { return m_isUtc; }

    QDateTime toLocal(Instant t) const;
    CivilDate date(Instant t) const;
    // 1 is Sunday ... 7 is Saturday.
    int weekday(Instant t) const;

    // The first instant of a civil day (later than midnight when a DST gap swallows it,
    // the first of two midnights when the clock goes back over it), none when the zone
    // skips the whole day.
    std::optional<Instant> startOfDay(const CivilDate &date) const;
    Instant startOfDay(Instant t) const;
    // The instant of a wall-clock time, as platform calendars match one: a time a clock
    // change skips moves forward by the gap (02:30 becomes 03:30), a repeated time means its
    // first pass. Dates out of range carry over (month 13, day 0).
    std::optional<Instant> instant(const CivilDate &date, int hour, int minute, double second = 0) const;
    // The same civil day `days` later, at its start.
    std::optional<Instant> startOfDayAdding(Instant t, qint64 days) const;

    // The same wall-clock time some days, months or years later, matched as above; a day
    // the target month lacks is clamped (31 January plus a month is 28 or 29 February).
    // None when the instant is not finite or the result is out of range.
    std::optional<Instant> addingDays(Instant t, qint64 days) const;
    std::optional<Instant> addingMonths(Instant t, qint64 months) const;
    std::optional<Instant> addingYears(Instant t, qint64 years) const;

    bool operator==(const CivilCalendar &other) const { return m_zone == other.m_zone && m_locale == other.m_locale; }

private:
    QTimeZone m_zone;
    QLocale m_locale;
    bool m_isUtc = false;
};

// The key of the instant's date in the calendar: unlike `dayString` (UTC) it follows the time
// zone, so near midnight the two differ. The default calendar is read anew on each call, so a
// change of zone is seen at once.
QString dayKey(Instant t, const CivilCalendar &calendar = CivilCalendar::current());

// Day, full month name and year of the instant's civil date, in the calendar's locale.
QString gregorianDateText(Instant t, const CivilCalendar &calendar);

} // namespace brisvane
