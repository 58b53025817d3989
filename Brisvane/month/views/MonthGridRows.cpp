/*
 * Turns a month grid's finished values into flat rows for the list models, one row function per
 * drawn layer, each paired with a function naming the columns. A row holds its values by position
 * alone, so a names list and the function that fills it have to change together, in number and
 * order. Nothing here alters the grid or remembers it between calls; only the names lists persist,
 * built on first use and then shared. Cells and chips give a row count fixed by the grid's cells
 * and lanes, while the other layers give one row per item found.
 */
#include "month/views/MonthGridRows.h"

#include "month/MonthGridConstants.h"

#include <QVariantMap>
#include <cmath>

namespace brisvane::monthRows {

namespace {

// The chips' inset from the cell's sides.
constexpr double kChipInset = 2;

// The order of the literals becomes the column order of the rows.
QList<QByteArray> names(std::initializer_list<const char *> list)
{
    QList<QByteArray> out;
    for (const char *name : list)
        out.append(QByteArray(name));
    return out;
}

} // namespace

// 24 columns, filled by cellRows in three runs: 13 from the index to bandPieceHeight, 8 for the
// four stops as position and colour in turn, and 3 for the tab and the label. A name added in the
// middle shifts every later value unless cellRows gains its value at the same place.
const QList<QByteArray> &cellRoles()
{
    static const QList<QByteArray> roles =
        names({"cellIndex",       "dayKey",      "cellName",       "groundName",        "frameX",         "frameY",
               "frameWidth",      "frameHeight", "isOutsideCycle", "isToday",           "isMoonFeastDay", "hasBand",
               "bandPieceHeight", "position0",   "color0",         "position1",         "color1",         "position2",
               "color2",          "position3",   "color3",         "showsGregorianTab", "gregorianDay",   "accessibilityLabel"});
    return roles;
}

const QList<QByteArray> &barRoles()
{
    static const QList<QByteArray> roles =
        names({"barId", "frameX", "frameY", "frameWidth", "frameHeight", "barOpacity", "capsuleColor", "shadowColor",
               "titleColor", "title", "showsTitle", "titleWidth"});
    return roles;
}

const QList<QByteArray> &captionRoles()
{
    static const QList<QByteArray> roles = names({"row", "text", "frameX", "frameY", "frameWidth", "frameHeight"});
    return roles;
}

const QList<QByteArray> &stampRoles()
{
    static const QList<QByteArray> roles = names({"dayKey", "identifier", "frameX", "frameY", "frameWidth", "frameHeight",
                                                  "temperatureText", "accessibilityLabel", "sky"});
    return roles;
}

const QList<QByteArray> &headerRoles()
{
    static const QList<QByteArray> roles = names({"weekday", "title", "accessibilityLabel", "helpText", "frameX", "frameWidth"});
    return roles;
}

const QList<QByteArray> &discRoles()
{
    static const QList<QByteArray> roles =
        names({"dayKey", "frameX", "frameY", "frameWidth", "frameHeight", "discX", "discY", "discSize"});
    return roles;
}

// itemName stands apart from markerId because an empty lane still has a name but no marker;
// hasChip tells the two kinds of row apart.
const QList<QByteArray> &chipRoles()
{
    static const QList<QByteArray> roles =
        names({"hasChip", "markerId", "itemName", "dayKey", "lane", "title", "markerColor", "background", "frameX", "frameY",
               "frameWidth", "frameHeight", "chipOpacity", "overMoon"});
    return roles;
}

// Two stops A and B come out as A, B, B, B; of five stops the fifth is dropped.
QVariantList bandStops(const QList<GradientStopValue> &stops)
{
    QVariantList out;
    // Without this return the index below would be -1 for an empty list.
    if (stops.isEmpty())
        return out;
    for (qsizetype i = 0; i < 4; ++i) {
        const GradientStopValue &stop = stops[std::min(i, stops.size() - 1)];
        out.append(QVariantMap{{QStringLiteral("position"), stop.location}, {QStringLiteral("color"), stop.color}});
    }
    return out;
}

QList<Row> cellRows(const MonthGridValues &grid)
{
    QList<Row> rows;
    rows.reserve(grid.cells.size());
    for (const MonthGridCell &cell : grid.cells) {
        const MonthDayCellValues &v = cell.values;
        // Item names come ready: a name put together in a binding costs a script run per cell.
        Row row{cell.index,
                v.dayKey,
                QStringLiteral("cell-") + v.dayKey,
                QStringLiteral("ground-") + v.dayKey,
                cell.frame.x(),
                cell.frame.y(),
                cell.frame.width(),
                cell.frame.height(),
                v.isOutsideCycle,
                v.isToday,
                v.isMoonFeastDay,
                v.moonBand.has_value(),
                cell.frame.height() / 2};
        // The band's stops, clear without a band.
        const QVariantList stops = bandStops(v.bandFill);
        // Runs four times whatever bandStops returned, so the columns after the stops keep their
        // places. For an empty list, value(i) gives an invalid variant and so an empty map, and
        // the fallbacks supply position 0 and a transparent colour.
        for (int i = 0; i < 4; ++i) {
            const QVariantMap stop = stops.value(i).toMap();
            row << stop.value(QStringLiteral("position"), 0.0) << stop.value(QStringLiteral("color"), QColor(Qt::transparent));
        }
        // A hidden tab's text would still be laid out at every change.
        row << v.showsGregorianTab << (v.showsGregorianTab ? v.gregorianDay : QString()) << v.accessibilityLabel;
        rows.append(row);
    }
    return rows;
}

// The row of a lane is the cell's place in the list times laneCount, plus the lane: with three
// lanes, lane 1 of the third cell is row 2 * 3 + 1 = 7. Both branches below append exactly one
// row, which keeps this true.
QList<Row> chipRows(const MonthGridValues &grid)
{
    QList<Row> rows;
    rows.reserve(grid.cells.size() * grid.laneCount);
    const QColor clear = Qt::transparent;
    for (const MonthGridCell &cell : grid.cells) {
        // One slot per lane, pointing into the grid's own chips, so nothing is copied. A chip
        // whose lane lies outside the range gets no row, and of two chips in one lane the later
        // one wins.
        QList<const MonthChip *> inLane(grid.laneCount, nullptr);
        for (const MonthChip &chip : cell.values.chips)
            if (chip.placement.lane >= 0 && chip.placement.lane < grid.laneCount)
                inLane[chip.placement.lane] = &chip;
        for (int lane = 0; lane < grid.laneCount; ++lane) {
            const MonthChip *chip = inLane[lane];
            if (!chip) {
                // Where a chip of this lane would stand, so a lane that fills keeps its frame; no
                // day, so a lane that stays empty stays unchanged from one lunation to the next.
                const QRectF frame(cell.frame.x() + kChipInset, cell.frame.y() + monthEventLaneTop + monthEventLaneHeight * lane,
                                   std::max(0.0, cell.frame.width() - 2 * kChipInset), monthEventLaneHeight);
                // The same 14 columns as for a chip. The frame's width stops at 0 when a cell is
                // narrower than its two insets: a cell 3 wide would otherwise give 3 - 4 = -1.
                rows.append(Row{false, QString(), QStringLiteral("emptyLane"), QString(), lane, QString(), clear, clear,
                                frame.x(), frame.y(), frame.width(), frame.height(), 1.0, false});
                continue;
            }
            // A chip's frame is relative to its cell: one at (2, 30) in a cell at (100, 80) lands
            // at (102, 110) in the grid.
            const QRectF frame = chip->frame.translated(cell.frame.topLeft());
            const MonthEventMarker &marker = chip->placement.marker;
            rows.append(Row{true, marker.id, marker.id, cell.values.dayKey, lane, marker.title, marker.color, chip->background,
                            frame.x(), frame.y(), frame.width(), frame.height(), chip->opacity, chip->overMoon});
        }
    }
    return rows;
}

// Cells without a disc, or with one of the other kind, are skipped, so a row's number says nothing
// about its cell; dayKey does.
QList<Row> discRows(const MonthGridValues &grid, bool fullMoon)
{
    QList<Row> rows;
    for (const MonthGridCell &cell : grid.cells) {
        const auto &disc = cell.values.moonDisc;
        if (!disc || disc->isFullMoon != fullMoon)
            continue;
        // Unlike a chip's, the disc's frame stays relative to its cell, as the view places it
        // inside the clipping cell frame. Only the width is passed on, as the size for both
        // directions.
        rows.append(Row{cell.values.dayKey, cell.frame.x(), cell.frame.y(), cell.frame.width(), cell.frame.height(),
                        disc->frame.x(), disc->frame.y(), disc->frame.width()});
    }
    return rows;
}

QList<Row> barRows(const MonthGridValues &grid)
{
    QList<Row> rows;
    for (const monthOverlay::BarPiece &bar : grid.bars)
        rows.append(Row{bar.id, bar.frame.x(), bar.frame.y(), bar.frame.width(), bar.frame.height(), bar.opacity,
                        bar.capsuleColor, bar.shadowColor, bar.titleColor, bar.title, bar.showsTitle, bar.titleWidth});
    return rows;
}

QList<Row> captionRows(const MonthGridValues &grid)
{
    QList<Row> rows;
    for (const monthOverlay::WeekCaption &caption : grid.captions)
        rows.append(
            Row{caption.row, caption.text, caption.frame.x(), caption.frame.y(), caption.frame.width(), caption.frame.height()});
    return rows;
}

QList<Row> stampRows(const MonthGridValues &grid)
{
    QList<Row> rows;
    // The texts and the art are worked out here, once per rebuild. The art travels wrapped in a
    // QVariant, so its type has to be known to Qt's meta-type system.
    for (const monthOverlay::WeatherStampPlacement &stamp : grid.stamps)
        rows.append(Row{stamp.dayKey, stamp.accessibilityIdentifier, stamp.frame.x(), stamp.frame.y(), stamp.frame.width(),
                        stamp.frame.height(), stamp.stamp.temperatureText(), stamp.stamp.accessibilityLabel(),
                        QVariant::fromValue(stamp.stamp.art())});
    return rows;
}

QList<Row> headerRows(const QList<MonthWeekdayHeaderValues> &headers, double gridWidth)
{
    // The columns come from the function that frames the cells, here over an area one header high,
    // rather than from a separate division of the width. The loop relies on getting at least one
    // frame per header.
    const QList<QRectF> columns = monthGrid::cellFrames(headers.size(), QSizeF(gridWidth, monthWeekdayHeaderHeight));
    QList<Row> rows;
    for (qsizetype i = 0; i < headers.size(); ++i) {
        const MonthWeekdayHeaderValues &h = headers[i];
        rows.append(
            Row{lunarWeekday::number(h.weekday), h.title, h.accessibilityLabel, h.helpText, columns[i].x(), columns[i].width()});
    }
    return rows;
}

} // namespace brisvane::monthRows
