#pragma once

#include "core/BrisvaneCycle.h"
#include "core/CivilCalendar.h"
#include "core/LunarWeek.h"

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <optional>

// The month grid's arithmetic: which days it shows, its rows, lanes and cell frames.
namespace brisvane::monthGrid {

// A cell outside the lunation: number 0, the cell's key, no phase, no events.
BrisvaneCycle::Day placeholderDay(const QString &dayKey);

// The lunation's days padded with placeholder days to whole weeks, top-left first, row by
// row; the lunation's own days when its start key does not parse.
QList<BrisvaneCycle::Day> visibleDays(const BrisvaneCycle &cycle, LunarWeekStart weekStart);

// max(1, cells / 7).
int rowCount(qsizetype visibleDayCount);
// Whole lanes between a cell's top and bottom insets, at least 1.
int laneCount(double rowHeight);

// Local midnight of the key's date in `calendar`: the day under which that calendar lists
// the user's events of that date. None when the key does not parse.
std::optional<Instant> civilDay(const QString &dayKey, const CivilCalendar &calendar);

// The civil day of each visible day, in order. Each one costs the time zone several
// look-ups, so a layout works them out once and hands them to every layer.
using CivilDays = QList<std::optional<Instant>>;
CivilDays civilDays(const QList<BrisvaneCycle::Day> &days, const CivilCalendar &calendar);

// The frame of every visible cell in the grid's own coordinates: seven equal columns,
// rows of equal height.
QList<QRectF> cellFrames(qsizetype visibleDayCount, const QSizeF &gridSize);

// The grid rules: six vertical lines between the columns, a horizontal line at the top of
// each later row whose first cell has a frame, and the border.
struct Rules
{
    QList<QLineF> lines;
    QRectF border;
    bool operator==(const Rules &) const = default;
};
Rules rules(const QList<BrisvaneCycle::Day> &days, const QHash<QString, QRectF> &dayFrames, const QSizeF &gridSize);

} // namespace brisvane::monthGrid
