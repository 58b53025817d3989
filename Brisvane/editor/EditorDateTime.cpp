/*
 * Converts between instants and the date, hour and minute fields of an editor, in the zone the
 * caller passes. editorTimeZone settles that zone, wallClock and withWallClock translate each way,
 * and the picker functions build on them. Where a picked value gives no instant, the old one
 * stays. An all-day end is exclusive, so shownEnd steps back from it and pickEnd steps forward to
 * it.
 */
#include "editor/EditorDateTime.h"

#include "core/CivilCalendar.h"
#include "core/TimeOfDayText.h"
#include "editor/EventTextFormat.h"
#include "editor/KnownTimeZone.h"
#include "editor/PreparedEventEdit.h"

#include <algorithm>

namespace brisvane::editortime {

namespace {

CivilDate civil(QDate d) { return {d.year(), d.month(), d.day()}; }

// The start of the first day after `day` that the zone has (Pacific/Apia skipped a whole day).
std::optional<Instant> startOfDayAfter(QDate day, const CivilCalendar &calendar)
{
    // Two tries get past one skipped day: after 29 December 2011 in Apia, the second reaches the
    // 31st.
    for (int ahead = 1; ahead <= 2; ++ahead) {
        if (const auto start = calendar.startOfDay(civil(day.addDays(ahead))))
            return start;
    }
    return std::nullopt;
}

bool isStartOfDay(Instant t, const CivilCalendar &calendar) { return calendar.startOfDay(t) == t; }

} // namespace

QTimeZone editorTimeZone(TimeZoneChoice choice, const std::optional<QString> &storedZone, const QString &chosenZone,
                         const QTimeZone &system)
{
    switch (choice) {
    case TimeZoneChoice::keep: return knownTimeZone(storedZone).value_or(system);
    case TimeZoneChoice::floating: return system;
    case TimeZoneChoice::specific: return knownTimeZone(chosenZone).value_or(system);
    }
    return system;
}

QTimeZone editorTimeZone(const EditorZoneInputs &inputs, const QTimeZone &system)
{
    return editorTimeZone(inputs.choice, inputs.storedZone, inputs.chosenZone, system);
}

QString dateTitle(Instant start, const QTimeZone &zone) { return eventtext::mediumDate(start, zone); }

QString timeRange(const EditorDates &dates, const QTimeZone &zone, const QLocale &locale)
{
    if (dates.allDay)
        return QStringLiteral("All day");
    const CivilCalendar calendar(zone, locale);
    return timeOfDayText(dates.start, calendar) + QStringLiteral(" – ") + timeOfDayText(dates.end, calendar);
}

WallClock wallClock(Instant t, const QTimeZone &zone)
{
    const QDateTime local = CivilCalendar(zone).toLocal(t);
    return {local.date(), local.time().hour(), local.time().minute()};
}

std::optional<Instant> withWallClock(Instant t, const WallClock &fields, const QTimeZone &zone)
{
    if (!fields.date.isValid() || fields.hour < 0 || fields.hour > 23 || fields.minute < 0 || fields.minute > 59)
        return std::nullopt;
    const CivilCalendar calendar(zone);
    const auto firstPass = calendar.instant(civil(fields.date), fields.hour, fields.minute);
    // A non-finite `t` has no offset to read, so the calendar's answer stands.
    if (!firstPass || !isFinite(t))
        return firstPass;
    // The same reading at the offset `t` has: in a repeated hour that is the pass `t` is in.
    const int offset = zone.offsetFromUtc(toDateTime(t));
    // Reads the fields as UTC, then takes off the offset: 01:30 at +1 h is 00:30 UTC, at +2 h
    // 23:30 UTC the day before. In a repeated hour both are real, and the offset of `t` picks one.
    const Instant samePass =
        utc::instant(fields.date.year(), fields.date.month(), fields.date.day(), fields.hour, fields.minute) - Seconds(offset);
    // The offset of `t` may not hold at the new time, as when the date moves from winter to
    // summer. The fields then don't read back equal, and the calendar's answer is used.
    if (wallClock(samePass, zone) == fields)
        return samePass;
    return firstPass;
}

WallClock shownStart(const EditorDates &dates, const QTimeZone &zone)
{
    if (dates.allDay)
        return {wallClock(dates.start, zone).date, 0, 0};
    return wallClock(dates.start, zone);
}

WallClock shownEnd(const EditorDates &dates, const QTimeZone &zone)
{
    if (!dates.allDay)
        return wallClock(dates.end, zone);
    QDate day = wallClock(dates.end, zone).date;
    // An end at the start of the 12th shows the 11th; one later in the day already lies within its
    // last day.
    if (isStartOfDay(dates.end, CivilCalendar(zone)))
        day = day.addDays(-1);
    return {day, 0, 0};
}

EditorDates pickStart(EditorDates dates, const WallClock &picked, const QTimeZone &zone)
{
    if (dates.allDay) {
        if (picked.date.isValid())
            dates.start = CivilCalendar(zone).startOfDay(civil(picked.date)).value_or(dates.start);
        return dates;
    }
    dates.start = withWallClock(dates.start, picked, zone).value_or(dates.start);
    return dates;
}

EditorDates pickEnd(EditorDates dates, const WallClock &picked, const QTimeZone &zone)
{
    if (!picked.date.isValid())
        return dates;
    const QDate startDay = wallClock(dates.start, zone).date;
    // Only the day is raised, not the time: with a start at 10:00 on the 5th, picking 09:00 on the
    // 3rd gives 09:00 on the 5th.
    const QDate day = startDay.isValid() ? std::max(picked.date, startDay) : picked.date;
    if (dates.allDay) {
        dates.end = startOfDayAfter(day, CivilCalendar(zone)).value_or(dates.end);
        return dates;
    }
    dates.end = withWallClock(dates.end, {day, picked.hour, picked.minute}, zone).value_or(dates.end);
    return dates;
}

EditorDates switchAllDay(EditorDates dates, bool on, const QTimeZone &zone)
{
    dates.allDay = on;
    if (!on || !isFinite(dates.start) || !isFinite(dates.end))
        return dates;
    const CivilCalendar calendar(zone);
    // The start moves first, because the end is compared with the moved start below.
    dates.start = calendar.startOfDay(dates.start);
    Instant end = dates.end;
    if (!isStartOfDay(end, calendar))
        end = startOfDayAfter(wallClock(end, zone).date, calendar).value_or(end);
    // Reached when the end was on an earlier day or exactly at the start of the start's day: 00:00
    // to 00:00 on the 5th ends at the start of the 6th.
    if (end <= dates.start)
        end = startOfDayAfter(wallClock(dates.start, zone).date, calendar).value_or(dates.end);
    dates.end = end;
    return dates;
}

void preserveAllDayDates(EditorDates &dates, Instant &repeatEndDate, const QTimeZone &from, const QTimeZone &to)
{
    if (!dates.allDay || from == to)
        return;
    dates.start = PreparedEventEdit::civilDate(dates.start, from, to);
    dates.end = PreparedEventEdit::civilDate(dates.end, from, to);
    repeatEndDate = PreparedEventEdit::civilDate(repeatEndDate, from, to);
}

void zoneInputsChanged(EditorDates &dates, Instant &repeatEndDate, const EditorZoneInputs &before, const EditorZoneInputs &after,
                       const QTimeZone &system)
{
    // Resolved zones are compared, not the inputs, so under keep a new chosen zone gives the same
    // zone twice and nothing moves.
    preserveAllDayDates(dates, repeatEndDate, editorTimeZone(before, system), editorTimeZone(after, system));
}

} // namespace brisvane::editortime
