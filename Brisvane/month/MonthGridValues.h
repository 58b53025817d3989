#pragma once

#include "calendars/CalendarEvent.h"
#include "core/BrisvaneCycle.h"
#include "core/CivilCalendar.h"
#include "core/LunarWeek.h"
#include "month/MonthDayCell.h"
#include "month/MonthGridLayout.h"
#include "month/MonthMultidayLanes.h"
#include "month/MonthOverlays.h"
#include "weather/AmbientWeatherSource.h"

#include <QHash>
#include <QList>
#include <QSizeF>
#include <functional>

namespace brisvane {

// What the month grid reads of the calendar model, per drawn day.
struct MonthGridReads
{
    QList<CalendarEvent> allCalendarEvents;
    std::function<QList<CalendarEvent>(const QString &dayKey)> calendarEvents;
    CanonicalEventsOf canonicalEvents;
    std::function<QList<CalendarReminder>(const QString &dayKey)> reminders;
    MakerFeedCalendars makerFeeds;
};

struct MonthGridInputs
{
    BrisvaneCycle cycle; // the lunation drawn
    std::optional<BrisvaneProjection> projection;
    QString todayKey;
    Instant selectedDate{}; // names a cell whose key does not parse
    MonthGridReads reads;
    LunarWeekStart weekStart = LunarWeekStart::monday;
    bool showWeather = false;
    bool showGregorianDates = false;
    bool showRunes = false;
    BrisvaneFullMoonHue fullMoonHue = BrisvaneFullMoonHue::defaultHue;
    QSizeF gridSize;
    CivilCalendar calendar = CivilCalendar::current();
    const AmbientWeatherSource *weather = nullptr; // none: no stamps
};

// One cell as the grid places it.
struct MonthGridCell
{
    int index = 0; // 0 = top-left, row by row
    QRectF frame;
    std::optional<Instant> date; // what a click opens; none for a key that does not parse
    MonthDayCellValues values;
    bool operator==(const MonthGridCell &) const = default;
};

// Everything the month surface draws for one lunation at one size.
struct MonthGridValues
{
    QList<BrisvaneCycle::Day> days;
    int rows = 1;
    double rowHeight = 0;
    int laneCount = 1;
    QList<MonthMultidayLaneAssignment> assignments;
    QList<MonthMultidayLaneSegment> segments;
    QList<MonthGridCell> cells;
    QHash<QString, QRectF> dayFrames;
    monthGrid::Rules rules;
    QList<monthOverlay::BarPiece> bars;
    QList<monthOverlay::WeekCaption> captions;
    QList<monthOverlay::WeatherStampPlacement> stamps;
};

MonthGridValues buildMonthGridValues(const MonthGridInputs &inputs);

} // namespace brisvane
