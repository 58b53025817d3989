/*
 * Checks the geometry and texts of the month grid as plain values, without a window. visibleDays
 * pads a lunation to whole weeks, cellFrames divides the grid among those cells, rules reads the
 * frames by date to place the lines, and ruleStrokes turns the lines into fills on whole device
 * pixels; the later tests run these steps in that order. The remaining tests cover lane and row
 * counts, the civil day of a key, the texts shown when no lunation can be drawn, and the weekday
 * headers.
 */
#include "MonthFixtures.h"

#include "month/MonthGridHeader.h"
#include "month/MonthGridLayout.h"
#include "month/MonthGridRuleStrokes.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

Q_DECLARE_METATYPE(LunarWeekStart)

class MonthGridLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void visibleDays_data()
    {
        QTest::addColumn<LunarWeekStart>("weekStart");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("leading");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("firstKey");
        QTest::addColumn<QString>("lastKey");
        // 3 March 2025 is a Monday.
        QTest::newRow("monday week, starts monday") << LunarWeekStart::monday << "2025-03-03" << 29 << 0 << 35 << "2025-03-03"
                                                    << "2025-04-06";
        QTest::newRow("sunday week, starts sunday") << LunarWeekStart::sunday << "2025-03-02" << 29 << 0 << 35 << "2025-03-02"
                                                    << "2025-04-05";
        QTest::newRow("sunday week, starts monday") << LunarWeekStart::sunday << "2025-03-03" << 29 << 1 << 35 << "2025-03-02"
                                                    << "2025-04-05";
        // The cell count is leading plus length, rounded up to whole weeks: a Sunday start in a
        // Monday week has 6 leading cells, 6 + 30 is 36, and that becomes 42. The last cell lies
        // 41 days after 24 February, on 6 April.
        QTest::newRow("monday week, 30 days from sunday")
            << LunarWeekStart::monday << "2025-03-02" << 30 << 6 << 42 << "2025-02-24"
            << "2025-04-06";
        // With no trailing cells, the index leading + length would lie past the end, which is why
        // the check of the next new moon's day is guarded.
        QTest::newRow("exactly four weeks") << LunarWeekStart::monday << "2025-03-03" << 28 << 0 << 28 << "2025-03-03"
                                            << "2025-03-30";
    }

    void visibleDays()
    {
        QFETCH(LunarWeekStart, weekStart);
        QFETCH(QString, start);
        QFETCH(int, length);
        QFETCH(int, leading);
        QFETCH(int, cells);
        QFETCH(QString, firstKey);
        QFETCH(QString, lastKey);

        const BrisvaneCycle cycle = lunation(start, length);
        const auto days = monthGrid::visibleDays(cycle, weekStart);
        QCOMPARE(days.size(), cells);
        QCOMPARE(days.first().date, firstKey);
        QCOMPARE(days.last().date, lastKey);
        for (int i = 0; i < days.size(); ++i) {
            // Days of the lunation count from 1; placeholders have number 0, by which the last
            // loop finds them.
            const bool inside = i >= leading && i < leading + length;
            QCOMPARE(days[i].number, inside ? i - leading + 1 : 0);
            if (i > 0) // consecutive dates, no gaps
                QCOMPARE(*parseDayNumber(days[i].date), *parseDayNumber(days[i - 1].date) + 1);
        }
        // The first trailing cell is the next new moon's day, as a placeholder.
        if (leading + length < cells)
            QCOMPARE(days[leading + length].date, cycle.nextNewMoonDate);
        for (const auto &day : days)
            if (day.number == 0)
                QVERIFY(!day.phaseFraction && !day.illumination && day.events.isEmpty());
    }

    void unreadableStartShowsTheLunationAlone()
    {
        // Built with a readable date so that the days exist, and spoiled afterwards. 5 March 2025
        // is a Wednesday, which would otherwise put two placeholders in front, so equality with
        // cycle.days shows that no padding was added.
        BrisvaneCycle cycle = lunation(QStringLiteral("2025-03-05"), 29);
        cycle.startDate = QStringLiteral("not a day");
        QCOMPARE(monthGrid::visibleDays(cycle, LunarWeekStart::monday), cycle.days);
    }

    // The expected counts fit 16 points a lane after 12 points of fixed space: (44 - 12) / 16 is
    // 2, (43.9 - 12) / 16 is just under 2 and gives 1, and (120 - 12) / 16 is 6.75 and gives 6.
    // Below 28 points that would be less than one lane, so the count is held at 1, for zero and
    // negative heights too.
    void laneCount_data()
    {
        QTest::addColumn<double>("rowHeight");
        QTest::addColumn<int>("lanes");
        QTest::newRow("two lanes") << 44.0 << 2;
        QTest::newRow("just short of two") << 43.9 << 1;
        QTest::newRow("below 28") << 27.0 << 1;
        QTest::newRow("nothing") << 0.0 << 1;
        QTest::newRow("negative") << -20.0 << 1;
        QTest::newRow("tall row") << 120.0 << 6;
    }

    void laneCount()
    {
        QFETCH(double, rowHeight);
        QFETCH(int, lanes);
        QCOMPARE(monthGrid::laneCount(rowHeight), lanes);
    }

    void rowsNeverFallBelowOne()
    {
        // With at least one row, a height divided by the row count stays finite.
        QCOMPARE(monthGrid::rowCount(0), 1);
        QCOMPARE(monthGrid::rowCount(35), 5);
        QCOMPARE(monthGrid::rowCount(42), 6);
    }

    void cellFramesShareTheirEdges()
    {
        const auto frames = monthGrid::cellFrames(35, QSizeF(700, 500));
        QCOMPARE(frames.size(), 35);
        QCOMPARE(frames[8], QRectF(100, 100, 100, 100));
        QCOMPARE(frames[34].right(), 700.0);
        QCOMPARE(frames[34].bottom(), 500.0);
        // Uneven widths: each cell begins where its left neighbour ends.
        const auto odd = monthGrid::cellFrames(7, QSizeF(701, 90));
        for (int i = 1; i < 7; ++i)
            QCOMPARE(odd[i].left(), odd[i - 1].right());
        // 701 / 7 is 100.14; widths rounded to 100 would end the row at 700 and leave a gap.
        QCOMPARE(odd[6].right(), 701.0);
    }

    void gridRulesFollowReportedRows()
    {
        const auto days = monthGrid::visibleDays(lunation(QStringLiteral("2025-03-03"), 29), LunarWeekStart::monday);
        const auto frames = monthGrid::cellFrames(days.size(), QSizeF(700, 500));
        QHash<QString, QRectF> dayFrames;
        for (int i = 0; i < days.size(); ++i)
            dayFrames.insert(days[i].date, frames[i]);

        auto rules = monthGrid::rules(days, dayFrames, QSizeF(700, 500));
        // Six lines between the seven columns come first, then the tops of the four later rows, so
        // lines[6] is the first horizontal one. The top of the first row belongs to the border.
        QCOMPARE(rules.lines.size(), 6 + 4);
        QCOMPARE(rules.lines[0], QLineF(100, 0, 100, 500));
        QCOMPARE(rules.lines[6], QLineF(0, 100, 700, 100));
        QCOMPARE(rules.border, QRectF(0, 0, 700, 500));

        // A row's rule is placed by the frame of its first cell, index 14 for the third row.
        // Without that frame just this rule is left out; the column lines stay.
        dayFrames.remove(days[14].date); // the third row's first cell has not reported yet
        rules = monthGrid::rules(days, dayFrames, QSizeF(700, 500));
        QCOMPARE(rules.lines.size(), 6 + 3);
        QVERIFY(!rules.lines.contains(QLineF(0, 200, 700, 200)));
    }

    void ruleStrokesOnWholeDevicePixels_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<double>("ratio");
        QTest::newRow("default window") << QSizeF(1120, 689) << QPointF(0, 71) << 1.0;
        QTest::newRow("1600 wide: columns between pixels") << QSizeF(1600, 929) << QPointF(0, 71) << 1.0;
        QTest::newRow("1600 wide at 2x") << QSizeF(1600, 929) << QPointF(0, 71) << 2.0;
        QTest::newRow("beside a sidebar at 1.5x") << QSizeF(1333.3, 700.7) << QPointF(260.25, 71.5) << 1.5;
        QTest::newRow("narrow at 1.25x") << QSizeF(981, 628) << QPointF(0.4, 28) << 1.25;
    }

    // Takes the strokes, given in points from the grid's corner, back to the window's device
    // pixels and checks them there. origin is the grid's place in the window, ratio the device
    // pixels per point, and 64 the longest piece in points.
    void ruleStrokesOnWholeDevicePixels()
    {
        QFETCH(QSizeF, size);
        QFETCH(QPointF, origin);
        QFETCH(double, ratio);
        const auto days = monthGrid::visibleDays(lunation(QStringLiteral("2025-03-03"), 29), LunarWeekStart::monday);
        const auto frames = monthGrid::cellFrames(days.size(), size);
        QHash<QString, QRectF> dayFrames;
        for (int i = 0; i < days.size(); ++i)
            dayFrames.insert(days[i].date, frames[i]);
        const monthGrid::Rules rules = monthGrid::rules(days, dayFrames, size);
        const QList<QRectF> strokes = monthGrid::ruleStrokes(rules, origin, ratio, 64);

        // In device pixels of the window: whole pixels, one thick, inside the grid.
        const QRectF grid(origin * ratio, size * ratio);
        const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
        QHash<int, QList<QRectF>> columns; // vertical fills by device column
        QSet<int> rows;
        for (const QRectF &stroke : strokes) {
            const QRectF device(stroke.topLeft() * ratio + grid.topLeft(), stroke.size() * ratio);
            QVERIFY(whole(device.left()) && whole(device.right()) && whole(device.top()) && whole(device.bottom()));
            QVERIFY(grid.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(device));
            // Told apart by shape alone, so a leftover vertical piece just one pixel high would be
            // counted as a row; keep that in mind when adding sizes.
            const bool vertical = device.height() > device.width();
            QCOMPARE(vertical ? device.width() : device.height(), 1.0);
            if (vertical) {
                QVERIFY(device.height() <= 64 * ratio + 1e-6);
                columns[int(std::round(device.left()))].append(device);
            } else {
                rows.insert(int(std::round(device.top())));
            }
        }
        // Each column line, and the border's sides, from the grid's top pixel to its bottom
        // one in pieces that meet.
        QList<int> expected{int(std::ceil(grid.left() - 1e-6)), int(std::floor(grid.right() + 1e-6)) - 1};
        // An inner line takes the pixel it falls in, not the nearest edge: at 1600 wide and 1x the
        // first lies at 228.57 and takes pixel 228. The added 1e-6 keeps a position computed as
        // 159.9999999 from dropping to 159.
        for (int c = 1; c <= 6; ++c)
            expected.append(int(std::floor(grid.left() + size.width() * c / 7 * ratio + 1e-6)));
        // Six inner lines and two sides. The sides stay on whole pixels inside the grid: at 1.5x
        // its left edge is at 390.375, so the first column is 391, and its right edge at 2390.325,
        // so the last is 2389.
        QCOMPARE(columns.size(), expected.size());
        for (int column : expected) {
            QList<QRectF> pieces = columns.value(column);
            QVERIFY2(!pieces.isEmpty(), qPrintable(QString::number(column)));
            std::sort(pieces.begin(), pieces.end(), [](const QRectF &a, const QRectF &b) { return a.top() < b.top(); });
            QCOMPARE(pieces.first().top(), std::ceil(grid.top() - 1e-6));
            QCOMPARE(pieces.last().bottom(), std::floor(grid.bottom() + 1e-6));
            for (int i = 1; i < pieces.size(); ++i)
                QCOMPARE(pieces[i].top(), pieces[i - 1].bottom());
        }
        // The border's top and bottom and the tops of the four later rows.
        QCOMPARE(rows.size(), 2 + 4);
        // The bottom border lies on the last whole pixel inside the grid: in the default window 71
        // + 689 is 760, so it takes row 759.
        QVERIFY(rows.contains(int(std::floor(grid.bottom() + 1e-6)) - 1));
    }

    void ruleStrokesOfNothing()
    {
        monthGrid::Rules rules;
        rules.lines = {QLineF(100, 0, 100, 600)};
        QVERIFY(monthGrid::ruleStrokes(rules, QPointF(), 1, 64).isEmpty()); // no border: no grid yet
        rules.border = QRectF(0, 0, 700, 600);
        QVERIFY(monthGrid::ruleStrokes(rules, QPointF(), 0, 64).isEmpty());
        // A line on a pixel edge takes the pixel after it; at 1600 points a column line between
        // pixels, 457.14, takes pixel 457.
        QCOMPARE(monthGrid::ruleStrokes(rules, QPointF(), 1, 600).first(), QRectF(100, 0, 1, 600));
        // The piece limit of 600 equals the line's height, so first() is the whole line; the lines
        // come before the border in the result.
        rules.lines = {QLineF(1600 * 2 / 7.0, 0, 1600 * 2 / 7.0, 600)};
        QCOMPARE(monthGrid::ruleStrokes(rules, QPointF(), 1, 600).first(), QRectF(457, 0, 1, 600));
    }

    void civilDayOfAKey()
    {
        const CivilCalendar newYork(QTimeZone("America/New_York"));
        const CivilCalendar oslo(QTimeZone("Europe/Oslo"));
        // The key names a day without a zone, and the result is that day's local midnight. New
        // York is already on summer time, four hours behind UTC, which gives 04:00; Oslo is one
        // hour ahead, which gives 23:00 the day before.
        QCOMPARE(*monthGrid::civilDay(QStringLiteral("2025-03-14"), newYork), utc::instant(2025, 3, 14, 4));
        QCOMPARE(*monthGrid::civilDay(QStringLiteral("2025-03-14"), oslo), utc::instant(2025, 3, 13, 23));
        QVERIFY(!monthGrid::civilDay(QStringLiteral("14 March"), oslo));
    }

    void unavailableState_data()
    {
        QTest::addColumn<bool>("hasProjection");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        const QString noCalendar = QStringLiteral("Lunar calendar unavailable");
        const QString noDates = QStringLiteral("Lunar dates unavailable for this date");
        const QString failed = QStringLiteral("This lunar month is unavailable. Connect and try again.");
        QTest::newRow("no projection") << false << false << QString() << noCalendar
                                       << "Your calendar events remain available in Search.";
        QTest::newRow("outside the projection")
            << true << false << QString() << noDates << "Your calendar events remain available in Search.";
        QTest::newRow("failed") << true << false << failed << noDates << failed;
        QTest::newRow("loading over an old error") << false << true << failed << noCalendar << "Loading this lunar month…";
    }

    void unavailableState()
    {
        QFETCH(bool, hasProjection);
        QFETCH(bool, loading);
        QFETCH(QString, error);
        QFETCH(QString, title);
        QFETCH(QString, description);
        // An empty error column stands for no error. In these rows the title follows hasProjection
        // alone, while in the description loading outranks an error and an error outranks the hint
        // about Search.
        const auto state = monthUnavailableState(hasProjection, loading, error.isEmpty() ? std::nullopt : std::optional(error));
        QCOMPARE(state.title, title);
        QCOMPARE(state.description, description);
        QCOMPARE(state.showsSpinner, loading);
    }

    void weekdayHeaders()
    {
        const auto title = [](LunarWeekday w, bool runes) {
            return (runes ? QStringLiteral("ᚱ ") : QString()) + lunarWeekday::norseName(w);
        };
        // The first flag picks plain English names and passes the title function by, so no rune
        // appears although runes are on. The help text keeps the Norse name.
        const auto preview = monthWeekdayHeaders(LunarWeekStart::sunday, true, true, title);
        QCOMPARE(preview.size(), 7);
        QCOMPARE(preview[0].title, QStringLiteral("Sunday"));
        QCOMPARE(preview[1].title, QStringLiteral("Monday"));
        QCOMPARE(preview[0].accessibilityLabel, QStringLiteral("Sunday"));
        QCOMPARE(preview[0].helpText, QStringLiteral("Read the story of Sunnudagr"));
        // Weekday numbers start with Monday at 0, so Sunday is 6 even when it leads the row.
        QCOMPARE(preview[0].topic.id(), QStringLiteral("weekday-6"));

        const auto lunar = monthWeekdayHeaders(LunarWeekStart::monday, false, true, title);
        // The title is the function's text unchanged, while the spoken label drops the rune and
        // capitalises the name.
        QCOMPARE(lunar[0].title, QStringLiteral("ᚱ mánadagr"));
        QCOMPARE(lunar[0].accessibilityLabel, QStringLiteral("Mánadagr"));
        QCOMPARE(lunar[2].helpText, QStringLiteral("Read the story of Óðinsdagr"));
    }
};

QTEST_GUILESS_MAIN(MonthGridLayoutTest)
#include "tst_month_grid_layout.moc"
