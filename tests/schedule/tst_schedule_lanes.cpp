// Lane packing of a day column, in New York.
#include "ScheduleTestTimes.h"

#include "schedule/ScheduleLanes.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;
namespace layout = brisvane::ScheduleLayout;

namespace {

// "id start end" rows, times as New York wall time.
QList<layout::Entry> entries(const QStringList &rows)
{
    QList<layout::Entry> result;
    for (const QString &row : rows) {
        // The fields are split at a bar because the times themselves contain a space. Each row
        // needs all three fields, since they are indexed without a check.
        const QStringList parts = row.split(QLatin1Char('|'));
        result.append({parts[0], ny(parts[1]), ny(parts[2])});
    }
    return result;
}

// "id start-end lane/count" for each placement, in the order given.
QStringList described(const QList<layout::Placement> &placements)
{
    // Minutes are doubles, and whole ones print without a decimal point, so expected texts read
    // 540 but also 545.5.
    QStringList out;
    for (const layout::Placement &p : placements)
        out << QStringLiteral("%1 %2-%3 %4/%5").arg(p.id).arg(p.startMinute).arg(p.endMinute).arg(p.lane).arg(p.laneCount);
    return out;
}

} // namespace

// The expected rows follow one scheme: events are clipped to the day, ordered by start, end and
// identifier, and each takes the lowest lane that is free. Events linked by overlaps form a
// cluster, and its members all carry the same lane count, so blocks that appear side by side get
// equal widths.
class ScheduleLanesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placements_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("nothing") << "2024-06-10" << QStringList{} << QStringList{};
        QTest::newRow("nothing that day") << "2024-06-10"
                                          << QStringList{"a|2024-06-09 09:00|2024-06-09 10:00",
                                                         "b|2024-06-11 00:00|2024-06-11 01:00"}
                                          << QStringList{};
        // C starts at 600, just as A leaves lane 0, while B still runs to 630. C therefore joins
        // their cluster but needs no third lane.
        QTest::newRow("a free lane is reused")
            << "2024-06-10"
            << QStringList{"A|2024-06-10 09:00|2024-06-10 10:00", "B|2024-06-10 09:30|2024-06-10 10:30",
                           "C|2024-06-10 10:00|2024-06-10 11:00"}
            << QStringList{"A 540-600 0/2", "B 570-630 1/2", "C 600-660 0/2"};
        // Ends are exclusive: one event ends at 600 and the next starts there, so they do not
        // overlap and each has the full width.
        QTest::newRow("touching events are separate clusters")
            << "2024-06-10" << QStringList{"A|2024-06-10 09:00|2024-06-10 10:00", "B|2024-06-10 10:00|2024-06-10 11:00"}
            << QStringList{"A 540-600 0/1", "B 600-660 0/1"};
        // Both start at 540, so the shorter one gets lane 0 and frees it at 600 for the third
        // event, while the long one holds lane 1 until 720.
        QTest::newRow("the earlier end first")
            << "2024-06-10"
            << QStringList{"long|2024-06-10 09:00|2024-06-10 12:00", "short|2024-06-10 09:00|2024-06-10 10:00",
                           "later|2024-06-10 10:00|2024-06-10 11:00"}
            << QStringList{"short 540-600 0/2", "long 540-720 1/2", "later 600-660 0/2"};
        // The input order is reversed on purpose: the result must not depend on the order in which
        // events arrive.
        QTest::newRow("equal spans by identifier")
            << "2024-06-10" << QStringList{"b|2024-06-10 09:00|2024-06-10 10:00", "a|2024-06-10 09:00|2024-06-10 10:00"}
            << QStringList{"a 540-600 0/2", "b 540-600 1/2"};
        // Ordering uses the clipped minutes. "across" really starts earlier than "before", but
        // both are clipped to 0, and then the end at 60 comes ahead of the one at 1440.
        QTest::newRow("clipped to the day") << "2024-06-10"
                                            << QStringList{"before|2024-06-09 22:00|2024-06-10 01:00",
                                                           "after|2024-06-10 23:00|2024-06-11 02:00",
                                                           "across|2024-06-09 12:00|2024-06-12 12:00"}
                                            << QStringList{"before 0-60 0/2", "across 0-1440 1/2", "after 1380-1440 0/2"};
        // An event without length is stretched to a minute so that it can be shown. At midnight it
        // is dropped, because its end does not lie after the start of the day.
        QTest::newRow("zero length: one minute, none at the day's start")
            << "2024-06-10" << QStringList{"z|2024-06-10 09:00|2024-06-10 09:00", "start|2024-06-10 00:00|2024-06-10 00:00"}
            << QStringList{"z 540-541 0/1"};
        QTest::newRow("ends at the day's start, starts at its end")
            << "2024-06-10" << QStringList{"x|2024-06-09 23:00|2024-06-10 00:00", "y|2024-06-11 00:00|2024-06-11 01:00"}
            << QStringList{};
        // Clipping leaves 1439.5 to 1440, half a minute. The floor is applied after clipping, so
        // the end becomes 1440.5, and callers must accept an end beyond 1440.
        QTest::newRow("the one-minute floor passes midnight")
            << "2024-06-10" << QStringList{"late|2024-06-10 23:59:30|2024-06-11 01:00"} << QStringList{"late 1439.5-1440.5 0/1"};
        QTest::newRow("seconds count") << "2024-06-10" << QStringList{"s|2024-06-10 09:05:30|2024-06-10 09:20:00"}
                                       << QStringList{"s 545.5-560 0/1"};
        // 02:00 jumps to 03:00: wall minutes, not elapsed ones.
        QTest::newRow("forward clock change")
            << "2024-03-10" << QStringList{"f|2024-03-10 01:30|2024-03-10 03:30"} << QStringList{"f 90-210 0/1"};
    }

    void placements()
    {
        QFETCH(QString, day);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, expected);
        // Comparing whole lists of texts checks the order of the placements along with their
        // minutes and lanes.
        QCOMPARE(described(layout::placements(entries(rows), projectionDay(day), newYorkCalendar())), expected);
    }

    void backwardClockChangeReadsTheWallClock()
    {
        // 01:50 daylight time to 01:10 standard time: the end reads earlier than the start.
        const QList<layout::Entry> back{
            {QStringLiteral("b"), withOffset("2024-11-03 01:50", -4), withOffset("2024-11-03 01:10", -5)}};
        // 01:50 reads as minute 110 and 01:10 as 70, although 20 minutes pass between them. The
        // negative span is raised to the one-minute floor, giving 111.
        QCOMPARE(described(layout::placements(back, projectionDay("2024-11-03"), newYorkCalendar())),
                 QStringList{"b 110-111 0/1"});
        // The 25-hour day still ends at the next midnight.
        const QList<layout::Entry> late{{QStringLiteral("l"), ny("2024-11-03 23:00"), ny("2024-11-04 01:00")}};
        // 23:00 is minute 1380 on the clock, though 24 hours have elapsed since midnight on this
        // day; elapsed minutes would put the start at 1440.
        QCOMPARE(described(layout::placements(late, projectionDay("2024-11-03"), newYorkCalendar())),
                 QStringList{"l 1380-1440 0/1"});
    }

    // Exact lanes are not listed here; the test checks properties that must hold for any input, so
    // it stays valid if the events are changed to another set within the day.
    void invariantsHoldOnABusyDay()
    {
        // 40 overlapping events of varied lengths: lanes within counts, one count per cluster.
        QList<layout::Entry> busy;
        for (int i = 0; i < 40; ++i) {
            // Starts are 17 minutes apart and lengths vary from 30 to at most 179 minutes. The
            // last start is 17:03, so nothing reaches midnight, and no event is clipped or
            // dropped.
            const Instant start = ny("2024-06-10 06:00") + Seconds(i * 17 * 60);
            busy.append({QString::number(i), start, start + Seconds((30 + (i * 37) % 150) * 60)});
        }
        const auto placed = layout::placements(busy, projectionDay("2024-06-10"), newYorkCalendar());
        QCOMPARE(placed.size(), busy.size());
        // Starts are never negative here, so -1 makes the first placement open a cluster.
        double clusterEnd = -1;
        int clusterCount = 0;
        int cluster = -1;
        QList<int> clusterOf;
        for (const layout::Placement &p : placed) {
            QVERIFY(p.endMinute >= p.startMinute + 1);
            QVERIFY(p.lane >= 0 && p.lane < p.laneCount);
            // This relies on placements coming in order of start: one that begins at or after the
            // furthest end so far cannot overlap anything before it.
            if (p.startMinute >= clusterEnd) {
                clusterCount = p.laneCount;
                ++cluster;
            }
            QCOMPARE(p.laneCount, clusterCount);
            clusterOf.append(cluster);
            // The maximum is needed because a long early event can outlast several later ones; the
            // end of the previous event alone would split clusters too soon.
            clusterEnd = std::max(clusterEnd, p.endMinute);
        }
        // Within a cluster no two events of one lane overlap.
        for (qsizetype i = 0; i < placed.size(); ++i)
            for (qsizetype j = i + 1; j < placed.size(); ++j)
                if (clusterOf[i] == clusterOf[j] && placed[i].lane == placed[j].lane)
                    QVERIFY(placed[i].endMinute <= placed[j].startMinute || placed[j].endMinute <= placed[i].startMinute);
    }
};

QTEST_GUILESS_MAIN(ScheduleLanesTest)
#include "tst_schedule_lanes.moc"
