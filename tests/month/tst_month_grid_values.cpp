/*
 * Checks the values computed for a month grid (cells, bars, chips, moon bands, captions, rules and
 * weather stamps) as plain data, without drawing anything. A scenario holds a synthetic sky, the
 * lunation around 10 March 2025 and the events and reminders a test adds. It turns these into
 * builder inputs, and the tests compare the resulting grid with exact numbers. Events must be
 * added before the inputs are made, because the inputs carry copies.
 */
#include "MonthFixtures.h"

#include "month/MonthGridValues.h"
#include "support/ProjectionFixtures.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// A fixed zone for both the event times and the grid's calendar, so day boundaries do not depend
// on the machine running the test.
const QTimeZone kNewYork("America/New_York");

struct Scenario
{
    // Must stay declared above cycle, whose initialiser reads it; members are initialised in
    // declaration order.
    BrisvaneProjection projection = syntheticSky(QStringLiteral("2025-02-01"), 3);
    BrisvaneCycle cycle = *BrisvaneCycle::make(projection, *parseDay(QStringLiteral("2025-03-10")));
    QHash<QString, QList<CalendarEvent>> eventsByDay;
    QHash<QString, QList<CalendarReminder>> remindersByDay;
    QList<CalendarEvent> all;

    // The days are not worked out from the event: the caller lists each day it covers. A day left
    // out would be missing from the per-day read while the event still appears in the full list.
    void add(const CalendarEvent &event, const QStringList &days)
    {
        all.append(event);
        for (const QString &day : days)
            eventsByDay[day].append(event);
    }

    MonthGridInputs inputs() const
    {
        MonthGridInputs in;
        in.cycle = cycle;
        in.projection = projection;
        in.todayKey = QStringLiteral("2025-03-12");
        in.selectedDate = *parseDay(QStringLiteral("2025-03-10"));
        in.reads.allCalendarEvents = all;
        // The hash is captured by value, so the reader stays valid after the scenario is gone. A
        // day without entries yields an empty list.
        in.reads.calendarEvents = [byDay = eventsByDay](const QString &key) { return byDay.value(key); };
        in.reads.reminders = [byDay = remindersByDay](const QString &key) { return byDay.value(key); };
        in.reads.canonicalEvents = canonicalFrom(projection.events());
        in.gridSize = QSizeF(700, 600);
        in.calendar = CivilCalendar(kNewYork);
        return in;
    }
};

// The reference points into the grid, so a temporary grid may be used only within the same full
// expression. A missing day aborts the run instead of returning.
const MonthGridCell &cellOf(const MonthGridValues &grid, const QString &key)
{
    for (const MonthGridCell &cell : grid.cells)
        if (cell.values.dayKey == key)
            return cell;
    qFatal("no cell");
}

// Joins lane and id, as in "1:reminder-pay", so one comparison checks order, lane and identity
// together.
QStringList chipIDs(const MonthGridCell &cell)
{
    QStringList out;
    for (const auto &chip : cell.values.chips)
        out.append(QStringLiteral("%1:%2").arg(chip.placement.lane).arg(chip.placement.id()));
    return out;
}

} // namespace

class MonthGridValuesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeGrid()
    {
        Scenario s;
        // The lunation of 3 March (29 days) in the synthetic sky; 3 March is a Monday.
        QCOMPARE(s.cycle.startDate, QStringLiteral("2025-03-03"));
        s.add(allDayEvent("trip", kNewYork, QDate(2025, 3, 11), QDate(2025, 3, 13)), {"2025-03-11", "2025-03-12", "2025-03-13"});
        s.add(timedEvent("lunch", at(kNewYork, 2025, 3, 12, 12), at(kNewYork, 2025, 3, 12, 13)), {"2025-03-12"});
        s.remindersByDay["2025-03-12"] = {{"pay", "Pay rent", at(kNewYork, 2025, 3, 12, 9), true, QColor(Qt::red), "Home"}};
        // Reads of a placeholder day are never shown.
        s.add(timedEvent("after", at(kNewYork, 2025, 4, 3, 12), at(kNewYork, 2025, 4, 3, 13)), {"2025-04-03"});

        const MonthGridValues grid = buildMonthGridValues(s.inputs());
        // 29 days starting on a Monday need no leading placeholders and six trailing ones, 1 to 6
        // April: 35 cells, 5 rows, and 600 / 5 = 120 per row.
        QCOMPARE(grid.days.size(), 35);
        QCOMPARE(grid.rows, 5);
        QCOMPARE(grid.rowHeight, 120.0);
        QCOMPARE(grid.laneCount, 6);
        QCOMPARE(grid.cells.size(), 35);
        QCOMPARE(grid.dayFrames.size(), 35);

        QCOMPARE(grid.assignments.size(), 1);
        QCOMPARE(grid.bars.size(), 1);
        // 11 to 13 March fill columns 1 to 3 of row 1, from x 100 to 400. An inset of 2 at each
        // end gives 102 and a width of 296; the top is 8 below the row's 120.
        QCOMPARE(grid.bars[0].frame, QRectF(102, 128, 296, 16));

        // The bar's cells leave its lane free and show no chip of it.
        const MonthGridCell &twelfth = cellOf(grid, "2025-03-12");
        QVERIFY(twelfth.values.isToday);
        // Lane 0 belongs to the trip bar, so the chips start at lane 1.
        QCOMPARE(chipIDs(twelfth), QStringList({"1:reminder-pay", "2:event-lunch"}));
        QCOMPARE(twelfth.date, parseDay(QStringLiteral("2025-03-12")));
        QCOMPARE(twelfth.frame, QRectF(200, 120, 100, 120));

        const MonthGridCell &placeholder = cellOf(grid, "2025-04-03");
        QVERIFY(placeholder.values.isOutsideCycle);
        QVERIFY(placeholder.values.chips.isEmpty());
        QVERIFY(!placeholder.values.isToday);

        // The full moon of 18 March bands its neighbours; with its feast it is a moon feast day.
        QCOMPARE(cellOf(grid, "2025-03-18").values.moonBand,
                 std::optional(MoonBand{MoonBandKind::fullMoon, MoonBandPosition::exact}));
        QCOMPARE(cellOf(grid, "2025-03-19").values.moonBand,
                 std::optional(MoonBand{MoonBandKind::fullMoon, MoonBandPosition::after}));
        QCOMPARE(chipIDs(cellOf(grid, "2025-03-18")), QStringList({"0:canonical-full-2025-03-18", "1:canonical-feast-1"}));
        QVERIFY(cellOf(grid, "2025-03-18").values.isMoonFeastDay);
        QVERIFY(cellOf(grid, "2025-03-18").values.accessibilityLabel.contains(QStringLiteral("Full Moon")));

        // Six lines between seven columns and four between five rows; the outer edges get none.
        QCOMPARE(grid.rules.lines.size(), 6 + 4);
        QVERIFY(grid.stamps.isEmpty());
        for (const auto &caption : grid.captions)
            QCOMPARE(caption.frame.top(), 120.0 * caption.row);
    }

    void previewTurnsRunesOffInCells()
    {
        Scenario s;
        BrisvaneEvent sky = makeEvent("sky", "celestial", "2025-03-20", "ᛋ Star fall");
        // Replaced before inputs() copies it. The cycle was already built from the synthetic sky
        // and stays as it was, so 20 March is still in the grid.
        s.projection = ProjectionBuilder().event(sky).build();
        MonthGridInputs in = s.inputs();
        in.reads.canonicalEvents = canonicalFrom({sky});
        in.showRunes = true;
        QCOMPARE(cellOf(buildMonthGridValues(in), "2025-03-20").values.markers[0].title, QStringLiteral("ᛋ Star fall"));
        // showRunes stays on, so the title losing its rune shows that the Gregorian preview
        // overrides it.
        in.showGregorianDates = true;
        const MonthGridValues grid = buildMonthGridValues(in);
        QCOMPARE(cellOf(grid, "2025-03-20").values.markers[0].title, QStringLiteral("Star fall"));
        QCOMPARE(cellOf(grid, "2025-03-20").values.accessibilityLabel, QStringLiteral("Thursday, 20 March 2025"));
        QCOMPARE(grid.captions.first().text, QStringLiteral("Week 10"));
    }

    void noWeatherNoStamps()
    {
        Scenario s;
        NoAmbientWeather weather;
        MonthGridInputs in = s.inputs();
        in.weather = &weather;
        in.showWeather = true;
        QVERIFY(buildMonthGridValues(in).stamps.isEmpty());
    }
};

QTEST_GUILESS_MAIN(MonthGridValuesTest)
#include "tst_month_grid_values.moc"
