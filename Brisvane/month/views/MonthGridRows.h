#pragma once

#include "month/MonthGridHeader.h"
#include "month/MonthGridValues.h"

#include <QByteArray>
#include <QList>
#include <QVariantList>

// The month grid's values as rows of the list models the QML layers draw: ready frames,
// colours and texts, one QVariant per role in the order of the layer's role names.
namespace brisvane::monthRows {

using Row = QVariantList;

// The tallest translucent fill drawn in one piece. The software renderer hands a fill taller
// than about a hundred pixel rows to a thread pool, and waking the pool costs far more than
// filling a rule or a band; taller ones are drawn as a stack of pieces that look the same.
inline constexpr double maximumFillPiece = 64;

const QList<QByteArray> &cellRoles();
const QList<QByteArray> &barRoles();
const QList<QByteArray> &captionRoles();
const QList<QByteArray> &stampRoles();
const QList<QByteArray> &headerRoles();
const QList<QByteArray> &discRoles();
const QList<QByteArray> &chipRoles();

// A cell's band gradient as exactly four stops (the last one repeated), so the view can
// bind a fixed set of gradient stops; empty without a band.
QVariantList bandStops(const QList<GradientStopValue> &stops);

// The cells with their moon band's four gradient stops. The band is drawn as two halves,
// which keeps each under the renderer's threshold (see maximumFillPiece) for rows up to
// about 190 points high; it is otherwise one piece per cell, so the cells' delegates stay.
QList<Row> cellRows(const MonthGridValues &grid);
// One row per lane of every cell, cell by cell and lane by lane, framed in the grid: the
// lane's chip, or an empty lane. A redraw of the same size keeps every frame, so a new
// lunation changes only what the lanes hold.
QList<Row> chipRows(const MonthGridValues &grid);
QList<Row> barRows(const MonthGridValues &grid);
QList<Row> captionRows(const MonthGridValues &grid);
QList<Row> stampRows(const MonthGridValues &grid);
// The headers over the grid's seven columns, each as wide as its column.
QList<Row> headerRows(const QList<MonthWeekdayHeaderValues> &headers, double gridWidth);
// The moon-disc slices of one kind: each band cell's frame, which clips its slice, and the
// disc's frame inside it. Kept apart by kind so a view's disc never changes its picture.
QList<Row> discRows(const MonthGridValues &grid, bool fullMoon);

} // namespace brisvane::monthRows
