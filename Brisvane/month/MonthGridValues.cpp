/*
 * Assembles everything the month surface draws for one lunation in a single pass. The visible days
 * come first and fix the rows and lanes; multiday bars then claim lanes, and each cell fills what
 * they leave. The cell loop also records every frame by day key, which the rules, bars, captions
 * and weather stamps need afterwards.
 */
#include "month/MonthGridValues.h"

#include "core/BrisvaneMoonMilestones.h"
#include "month/MoonBand.h"

namespace brisvane {

MonthGridValues buildMonthGridValues(const MonthGridInputs &inputs)
{
    // Each day's projection events are asked for several times in one pass.
    auto cache = std::make_shared<QHash<QString, QList<BrisvaneEvent>>>();
    // The lambda holds the map through a shared pointer, so copies of this function handed to the
    // layout, band and stamp code all fill and read one cache. A missing source gives an empty
    // list for each key.
    const CanonicalEventsOf canonical = [cache, source = inputs.reads.canonicalEvents](const QString &key) {
        auto found = cache->constFind(key);
        if (found == cache->cend())
            found = cache->insert(key, source ? source(key) : QList<BrisvaneEvent>());
        return *found;
    };
    const CivilCalendar &calendar = inputs.calendar;
    const MonthGridReads &reads = inputs.reads;

    MonthGridValues grid;
    grid.days = monthGrid::visibleDays(inputs.cycle, inputs.weekStart);
    grid.rows = monthGrid::rowCount(grid.days.size());
    // Each value feeds the next: 35 days in a height of 500 give 5 rows of 100, and so 5 lanes.
    grid.rowHeight = inputs.gridSize.height() / grid.rows;
    grid.laneCount = monthGrid::laneCount(grid.rowHeight);
    // Worked out once and used again for the weather stamps, as each look-up is costly.
    const monthGrid::CivilDays civil = monthGrid::civilDays(grid.days, calendar);
    MonthMultidayLayout multiday =
        monthMultidayLayout(grid.days, civil, grid.laneCount, reads.allCalendarEvents, canonical, reads.makerFeeds, calendar);
    grid.assignments = std::move(multiday.assignments);
    grid.segments = std::move(multiday.segments);
    // Refers into `multiday`, whose other two lists have been moved out, so `multiday` must
    // outlive the cell loop. The loop also needs one coverage entry per visible day, in the same
    // order.
    const QList<MonthMultidayCoverage> &coverage = multiday.coverage;

    const QList<QRectF> frames = monthGrid::cellFrames(grid.days.size(), inputs.gridSize);
    for (qsizetype i = 0; i < grid.days.size(); ++i) {
        const BrisvaneCycle::Day &day = grid.days[i];
        // Number 0 is the mark that placeholderDay sets on padding cells.
        const bool outside = day.number == 0;
        const std::optional<Instant> date = parseDay(day.date);

        MonthDayCellInputs cell;
        cell.day = day;
        // Asked for padding cells too, while their events and reminders stay empty below, so such
        // a cell can show a moon band but no chips.
        cell.moonBand = moonBand(day.date, &inputs.cycle, canonical);
        if (!outside) {
            cell.canonicalEvents = canonical(day.date);
            if (reads.calendarEvents)
                cell.calendarEvents = reads.calendarEvents(day.date);
            if (reads.reminders)
                cell.reminders = reads.reminders(day.date);
        }
        cell.visibleMultidayEventIDs = coverage[i].eventIDs;
        cell.occupiedMultidayLanes = coverage[i].lanes;
        cell.cellSize = frames[i].size();
        cell.laneCount = grid.laneCount;
        cell.isToday = !outside && day.date == inputs.todayKey;
        if (inputs.projection)
            cell.identity = dayIdentity(*inputs.projection, date.value_or(inputs.selectedDate), inputs.weekStart,
                                        CivilCalendar::utc(), inputs.showGregorianDates);
        cell.showGregorianDates = inputs.showGregorianDates;
        // Gregorian dates win over runes when both settings are on.
        cell.showRunes = inputs.showRunes && !inputs.showGregorianDates;
        cell.isWeekStartCell = i % 7 == 0;
        cell.isOutsideCycle = outside;
        cell.fullMoonHue = inputs.fullMoonHue;
        cell.makerFeeds = reads.makerFeeds;

        grid.cells.append({static_cast<int>(i), frames[i], date, monthDayCellValues(cell)});
        // Must be filled for all cells before the overlays below are built, since they find their
        // places by day key.
        grid.dayFrames.insert(day.date, frames[i]);
    }

    grid.rules = monthGrid::rules(grid.days, grid.dayFrames, inputs.gridSize);
    grid.bars = monthOverlay::barPieces(grid.segments, grid.dayFrames, inputs.showGregorianDates);
    grid.captions =
        monthOverlay::weekCaptions(grid.days, grid.dayFrames, inputs.weekStart, inputs.showGregorianDates, inputs.projection);
    // Without a weather source the stamps stay empty, whatever `showWeather` says.
    if (inputs.weather)
        grid.stamps = monthOverlay::weatherStamps(grid.days, civil, grid.dayFrames, inputs.showWeather, *inputs.weather,
                                                  inputs.projection, canonical, calendar);
    return grid;
}

} // namespace brisvane
