#pragma once

#include "core/Instant.h"
#include "editor/EventEditChoices.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace brisvane {

// The dates of a draft as the card's time section edits them. An all-day event holds the
// start of its first day and the start of the day after its last one, in the editor zone.
struct EditorDates
{
    Instant start;
    Instant end;
    bool allDay = false;

    bool operator==(const EditorDates &) const = default;
};

// What a date picker and its hour and minute fields show.
struct WallClock
{
    QDate date;
    int hour = 0;
    int minute = 0;

    bool operator==(const WallClock &) const = default;
};

// What the editor zone is worked out from: the zone choice, the stored event's own zone and
// the zone chosen for `specific`.
struct EditorZoneInputs
{
    TimeZoneChoice choice = TimeZoneChoice::keep;
    std::optional<QString> storedZone;
    QString chosenZone;

    bool operator==(const EditorZoneInputs &) const = default;
};

// Every rule reads and writes wall-clock fields in the zone it is given, never in the
// machine's own zone: the card edits an event in the event's zone.
namespace editortime {

// The zone the card shows and edits dates in: the stored event's zone (keep), the system's
// (floating) or the chosen one (specific); `system` wherever the choice names no known zone.
// For a change of the zone choice or of the chosen zone, the zone before it is the same rule
// applied to the old choice and identifier.
QTimeZone editorTimeZone(TimeZoneChoice choice, const std::optional<QString> &storedZone, const QString &chosenZone,
                         const QTimeZone &system);

QTimeZone editorTimeZone(const EditorZoneInputs &inputs, const QTimeZone &system);

// The start's date in the locale's medium style.
QString dateTitle(Instant start, const QTimeZone &zone);
// "All day", or the start and end times joined by " – ".
QString timeRange(const EditorDates &dates, const QTimeZone &zone, const QLocale &locale = QLocale());

// Seconds are not shown, so they are not read either.
WallClock wallClock(Instant t, const QTimeZone &zone);
// `t` moved to the given fields, its seconds dropped. A repeated time keeps the pass that `t`
// is in (the first pass when `t` is in neither); a time a clock change skips moves forward by
// the gap. None for an invalid date or one out of range.
std::optional<Instant> withWallClock(Instant t, const WallClock &fields, const QTimeZone &zone);

// What the Starts and Ends pickers show. For an all-day event the end shows its last day,
// which is the day before the exclusive end; an end held before the start shows as it is.
WallClock shownStart(const EditorDates &dates, const QTimeZone &zone);
WallClock shownEnd(const EditorDates &dates, const QTimeZone &zone);

// A value picked in Starts: an all-day start is the start of the picked day. The end stays
// where it is.
EditorDates pickStart(EditorDates dates, const WallClock &picked, const QTimeZone &zone);
// A value picked in Ends. A day before the start's day is taken as the start's day, so an
// all-day event becomes that one day; an all-day end is stored as the start of the day
// after the picked one.
EditorDates pickEnd(EditorDates dates, const WallClock &picked, const QTimeZone &zone);

// All Day switched on or off. On: the start moves to the start of its day and the end to the
// start of the day after its last day, so no day is lost; an end already at the start of a
// day stays, and an end on or before the start gives the start's day alone. Off changes only
// the flag.
EditorDates switchAllDay(EditorDates dates, bool on, const QTimeZone &zone);

// The zone changed: an all-day event keeps its calendar days (and so does the repeat end),
// each re-expressed at the start of the same date in the new zone. A timed event keeps its
// instants. Nothing changes when the zones are the same.
void preserveAllDayDates(EditorDates &dates, Instant &repeatEndDate, const QTimeZone &from, const QTimeZone &to);

// The zone choice or the chosen zone changed: an all-day event keeps its days from the zone
// before to the zone after. A chosen zone that is not in use (keep, floating) moves nothing.
void zoneInputsChanged(EditorDates &dates, Instant &repeatEndDate, const EditorZoneInputs &before, const EditorZoneInputs &after,
                       const QTimeZone &system);

} // namespace editortime
} // namespace brisvane
