/*
 * Works out the month grid's geometry from a lunation and a size. visibleDays fixes the list of
 * cells, and its length drives rowCount and cellFrames; the row height then decides laneCount. The
 * rules come last, because they read the frames back by day key.
 */
#include "month/MonthGridLayout.h"

#include "core/CivilDays.h"
#include "month/MonthGridConstants.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace brisvane::monthGrid {

BrisvaneCycle::Day placeholderDay(const QString &dayKey)
{
    BrisvaneCycle::Day day;
    day.number = 0;
    day.date = dayKey;
    return day;
}

QList<BrisvaneCycle::Day> visibleDays(const BrisvaneCycle &cycle, LunarWeekStart weekStart)
{
    const int leading = lunarWeekStart::leadingBlankCount(weekStart, cycle.leadingWeekdays);
    const qsizetype n = cycle.days.size();
    // Rounds up to whole weeks: 3 leading blanks and 30 days give (3 + 30 + 6) / 7 * 7 = 35 cells.
    const qsizetype cellCount = (leading + n + 6) / 7 * 7;
    const auto start = parseDayNumber(cycle.startDate);
    if (!start)
        return cycle.days;

    QHash<QString, qsizetype> byKey;
    for (qsizetype i = 0; i < n; ++i)
        byKey.insert(cycle.days[i].date, i);

    QList<BrisvaneCycle::Day> result;
    result.reserve(cellCount);
    for (qsizetype i = 0; i < cellCount; ++i) {
        // The first cells lie before the lunation: with 3 leading blanks, cell 0 is the start date
        // minus 3 days and cell 3 is the start itself.
        const QString key = dayKey(*start + (i - leading));
        // Days are matched by key and not by position, so a date absent from the cycle becomes a
        // placeholder without moving the days after it.
        const auto found = byKey.constFind(key);
        result.append(found != byKey.cend() ? cycle.days[*found] : placeholderDay(key));
    }
    return result;
}

int rowCount(qsizetype visibleDayCount) { return std::max<int>(1, static_cast<int>(visibleDayCount / 7)); }

int laneCount(double rowHeight)
{
    // A row 100 high gives (100 − 8 − 4) / 16 = 5.5, which is cut to 5 whole lanes.
    const double lanes = (rowHeight - monthEventLaneTop - monthEventLaneBottomInset) / monthEventLaneHeight;
    if (!std::isfinite(lanes) || lanes < 1)
        return 1;
    // The cap comes before the cast, because converting a double beyond the range of int is
    // undefined.
    return static_cast<int>(std::min(lanes, 1.0e6));
}

std::optional<Instant> civilDay(const QString &dayKey, const CivilCalendar &calendar)
{
    const auto day = parseDay(dayKey);
    if (!day)
        return std::nullopt;
    // The namespace must be spelled out, since `CivilDays` alone means the list type of monthGrid
    // here.
    return brisvane::CivilDays::civilDay(*day, calendar);
}

CivilDays civilDays(const QList<BrisvaneCycle::Day> &days, const CivilCalendar &calendar)
{
    CivilDays result;
    result.reserve(days.size());
    for (const BrisvaneCycle::Day &day : days)
        result.append(civilDay(day.date, calendar));
    return result;
}

QList<QRectF> cellFrames(qsizetype visibleDayCount, const QSizeF &gridSize)
{
    const int rows = rowCount(visibleDayCount);
    // rowCount never returns less than 1, so an empty grid does not divide by zero.
    const double rowHeight = gridSize.height() / rows;
    QList<QRectF> frames;
    frames.reserve(visibleDayCount);
    for (qsizetype i = 0; i < visibleDayCount; ++i) {
        const double column = static_cast<double>(i % 7);
        const double row = static_cast<double>(i / 7);
        // Edges from the grid's fractions, so neighbouring cells share them exactly.
        const double left = gridSize.width() * column / 7.0;
        const double right = gridSize.width() * (column + 1) / 7.0;
        frames.append(QRectF(left, rowHeight * row, right - left, rowHeight));
    }
    return frames;
}

Rules rules(const QList<BrisvaneCycle::Day> &days, const QHash<QString, QRectF> &dayFrames, const QSizeF &gridSize)
{
    Rules result;
    const double width = gridSize.width();
    const double height = gridSize.height();
    // Only the six inner column edges; the outer ones belong to the border.
    for (int c = 1; c <= 6; ++c) {
        const double x = width * c / 7.0;
        result.lines.append(QLineF(x, 0, x, height));
    }
    const qsizetype rows = (days.size() + 6) / 7;
    for (qsizetype r = 1; r < rows; ++r) {
        const qsizetype index = 7 * r;
        if (index >= days.size())
            continue;
        const auto frame = dayFrames.constFind(days[index].date);
        if (frame == dayFrames.cend())
            continue;
        // The height is taken from the cell's frame and not computed again, so the line sits
        // exactly on the row's top edge.
        result.lines.append(QLineF(0, frame->top(), width, frame->top()));
    }
    result.border = QRectF(0, 0, width, height);
    return result;
}

} // namespace brisvane::monthGrid
