/*
 * Tests how events lasting several days become bars in a month grid: which events qualify, which
 * lane each one gets, and how a bar is cut into segments at row edges and dimmed days. Most tests
 * build a grid with march(), pass events through monthMultidayLaneAssignments(), and compare
 * flattened text or id and lane pairs. Segment and coverage checks take those assignments as
 * input, so placement has to run first, or be written out by hand. The time zone is passed in
 * explicitly through CivilCalendar. Qt Test runs a slot once for each row of its matching _data
 * slot.
 */
#include "MonthFixtures.h"

#include "month/MonthGridLayout.h"
#include "month/MonthMultidayLanes.h"
#include "support/ProjectionFixtures.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

// Lets CalendarEvent, and QList of it, travel through QTest::addColumn and QFETCH, which store
// their values as QVariant-style metatypes.
Q_DECLARE_METATYPE(brisvane::CalendarEvent)

// Runs in America/New_York; zones east of UTC are given explicitly.

namespace {

const QTimeZone kNewYork("America/New_York");
const QTimeZone kOslo("Europe/Oslo");

// 3 March 2025 is a Monday: five rows, the last one 31 March then placeholders from 1 April.
QList<BrisvaneCycle::Day> march(LunarWeekStart weekStart = LunarWeekStart::monday,
                                const QString &start = QStringLiteral("2025-03-03"))
{
    // The 29 days include the start: 3 March runs to 31 March, and 5 March runs to 2 April.
    // visibleDays() then pads with placeholders to whole weeks.
    return monthGrid::visibleDays(lunation(start, 29), weekStart);
}

// Wall-clock time in New York. Leaving out the hour gives the midnight that opens the day, so
// ny(3, 5) is also the end of 4 March.
Instant ny(int month, int day, int hour = 0, int minute = 0) { return at(kNewYork, 2025, month, day, hour, minute); }

// Both dates are inclusive: 4 March to 4 March is one day, 8 March to 10 March is three.
CalendarEvent allDay(const QString &id, int fromMonth, int fromDay, int toMonth, int toDay, const QTimeZone &zone = kNewYork)
{
    return allDayEvent(id, zone, QDate(2025, fromMonth, fromDay), QDate(2025, toMonth, toDay));
}

// Three canonical chips: a feast on a full moon, and a solstice.
QList<BrisvaneEvent> moonFeast(const QString &key)
{
    // All three share one day key, so that day carries three chips, the number the lane
    // expectations count with.
    return {makeEvent("full-" + key, "lunar", key, "🌕 Full Moon"), makeEvent("feast-" + key, "holy_day", key, "🌳 Jól", {"Jól"}),
            makeEvent("sun-" + key, "solar", key, "Spring Equinox", {"Spring Equinox"})};
}

struct Placed
{
    QString id;
    int lane;
    bool operator==(const Placed &) const = default;
};

// Flattens assignments to id and lane, keeping their order, which placementOrder() depends on. An
// event that gets no lane is absent from the result, so tests read a missing entry as "not
// placed".
QList<Placed> place(const QList<BrisvaneCycle::Day> &days, int laneCount, const QList<CalendarEvent> &events,
                    const QList<BrisvaneEvent> &canon = {}, const MakerFeedCalendars &feeds = {},
                    const CivilCalendar &calendar = CivilCalendar(kNewYork))
{
    QList<Placed> result;
    for (const auto &a : monthMultidayLaneAssignments(days, laneCount, events, canonicalFrom(canon), feeds, calendar))
        result.append({a.event.id, a.lane});
    return result;
}

// Writes each segment as "id first..last", then " <" or " >" where the bar goes on beyond that
// side, then the opacity. mid(5) drops the "2025-" from the day keys, leaving "03-13".
QStringList pieces(const QList<MonthMultidayLaneSegment> &segments)
{
    QStringList out;
    for (const auto &s : segments)
        out.append(QStringLiteral("%1 %2..%3%4%5 %6")
                       .arg(s.id(), s.firstDayKey.mid(5), s.lastDayKey.mid(5), s.continuesBefore ? " <" : "",
                            s.continuesAfter ? " >" : "")
                       .arg(s.opacity));
    return out;
}

} // namespace

namespace QTest {
template <>
inline char *toString(const Placed &p)
{
    // Qt Test frees the returned text with delete[], so it must be a qstrdup() copy and not a
    // pointer into the temporary byte array.
    return qstrdup(QStringLiteral("%1@%2").arg(p.id).arg(p.lane).toUtf8().constData());
}
} // namespace QTest

class MonthLanesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qualifyingEventsOnly_data()
    {
        QTest::addColumn<CalendarEvent>("event");
        QTest::addColumn<bool>("placed");
        // Mid-row days (Tuesday 4 March on), so nothing is reserved.
        QTest::newRow("overnight to 05:59") << timedEvent("e", ny(3, 4, 22), ny(3, 5, 5, 59)) << false;
        // One minute decides: an overnight event ending at 05:59 gives no bar, while one ending at
        // 06:00 does.
        QTest::newRow("overnight to 06:00") << timedEvent("e", ny(3, 4, 22), ny(3, 5, 6)) << true;
        QTest::newRow("09:00 to the midnight ending the day") << timedEvent("e", ny(3, 4, 9), ny(3, 5)) << false;
        // The end is exclusive: midnight opening 6 March adds nothing to that day, but 4 and 5
        // March are covered, which is enough for a bar.
        QTest::newRow("09:00 to midnight two days later") << timedEvent("e", ny(3, 4, 9), ny(3, 6)) << true;
        QTest::newRow("one all-day day") << allDay("e", 3, 4, 3, 4) << false;
        QTest::newRow("two all-day days") << allDay("e", 3, 4, 3, 5) << true;
    }

    void qualifyingEventsOnly()
    {
        QFETCH(CalendarEvent, event);
        QFETCH(bool, placed);
        // Three lanes and no canonical events leave room for the event, so a count of 0 can only
        // mean that it did not qualify.
        QCOMPARE(place(march(), 3, {event}).size(), placed ? 1 : 0);
    }

    void weekCaptionKeepsTheFirstLaneOfARow()
    {
        // Lane count 1: the first column reserves its only lane for the caption.
        const auto events = QList<CalendarEvent>{allDay("across-monday", 3, 9, 3, 11), allDay("midweek", 3, 11, 3, 13)};
        // "across-monday" covers Monday 10 March, where lane 0 is taken, so it is dropped for its
        // whole span and not just for that day. It therefore doesn't block 11 March, and "midweek"
        // gets lane 0.
        QCOMPARE(place(march(), 1, events), QList<Placed>({{"midweek", 0}}));
    }

    void moonFeastChipsReserveTheirLanes()
    {
        // 10 March opens a row: 1 + min(3, 3) = 4 lanes reserved, all there are.
        QCOMPARE(place(march(), 4, {allDay("bar", 3, 9, 3, 11)}, moonFeast("2025-03-10")), QList<Placed>());
        // 12 March is mid-row: 3 lanes reserved, the bar goes below them.
        QCOMPARE(place(march(), 4, {allDay("bar", 3, 11, 3, 13)}, moonFeast("2025-03-12")), QList<Placed>({{"bar", 3}}));
        // Fewer lanes than chips: the reservation is capped by the lanes there are.
        QCOMPARE(place(march(), 2, {allDay("bar", 3, 11, 3, 13)}, moonFeast("2025-03-12")), QList<Placed>());
    }

    void sharingADayIsAnOverlap()
    {
        const auto events =
            QList<CalendarEvent>{allDay("first", 3, 4, 3, 6), allDay("second", 3, 6, 3, 8), allDay("third", 3, 7, 3, 8)};
        // "second" shares 6 March with "first" and moves to lane 1. "third" starts on 7 March,
        // when lane 0 is free again, so the lane is reused.
        QCOMPARE(place(march(), 4, events), QList<Placed>({{"first", 0}, {"second", 1}, {"third", 0}}));
    }

    void placementOrder_data()
    {
        // Each row lists its events in the reverse of the expected order, so keeping the input
        // order would fail. Rows after the first tie on span, which leaves the later sort keys to
        // decide.
        QTest::addColumn<QList<CalendarEvent>>("events");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("longer first") << QList<CalendarEvent>{allDay("short", 3, 4, 3, 5), allDay("long", 3, 4, 3, 7)}
                                      << QStringList{"long", "short"};
        QTest::newRow("all-day before timed")
            << QList<CalendarEvent>{timedEvent("timed", ny(3, 4, 8), ny(3, 5, 20)), allDay("whole", 3, 4, 3, 5)}
            << QStringList{"whole", "timed"};
        // The timed event touches three dates but lasts 47 hours: one whole day plus one gives a
        // span of 2. That ties with the two-day "whole", and all-day wins the tie. Counting
        // touched dates would put "timed" first.
        QTest::newRow("span by calendar difference")
            << QList<CalendarEvent>{timedEvent("timed", ny(3, 4, 9), ny(3, 6, 8)), allDay("whole", 3, 4, 3, 5)}
            << QStringList{"whole", "timed"};
        QTest::newRow("earlier start") << QList<CalendarEvent>{timedEvent("late", ny(3, 4, 9), ny(3, 5, 20)),
                                                               timedEvent("early", ny(3, 4, 8), ny(3, 5, 9))}
                                       << QStringList{"early", "late"};
        // A case-sensitive comparison would put "Banana" before "apple", since capitals sort
        // before small letters.
        QTest::newRow("title ignoring case") << QList<CalendarEvent>{timedEvent("b", ny(3, 4, 8), ny(3, 5, 20), "Banana"),
                                                                     timedEvent("a", ny(3, 4, 8), ny(3, 5, 20), "apple")}
                                             << QStringList{"a", "b"};
    }

    void placementOrder()
    {
        QFETCH(QList<CalendarEvent>, events);
        QFETCH(QStringList, order);
        // One lane: only the first in order gets it.
        const auto placed = place(march(), 2, events);
        QStringList ids;
        for (const Placed &p : placed)
            ids.append(p.id + QString::number(p.lane));
        QCOMPARE(ids, QStringList({order[0] + "0", order[1] + "1"}));
    }

    void segmentsPerRowAndOpacity()
    {
        const auto days = march();
        const CivilCalendar calendar(kNewYork);
        const CalendarEvent event = allDay("trip", 3, 13, 3, 22);
        // Built by hand in lane 3, so the cutting into segments is tested apart from placement.
        // Lane 3 is also the first one below three chips.
        const QList<MonthMultidayLaneAssignment> assignments{{event, 3, std::nullopt}};
        QCOMPARE(pieces(monthMultidayLaneSegments(days, assignments, canonicalFrom({}), {}, calendar)),
                 QStringList({"trip-2025-03-13 03-13..03-16 > 1", "trip-2025-03-17 03-17..03-22 < 1"}));

        // A moon feast day inside the second row dims the bar over it.
        const auto canon = canonicalFrom(moonFeast("2025-03-19"));
        // The change of opacity cuts the bar just as a row edge does: 17 to 18, 19 alone, then 20
        // to 22. The inner cuts set the continuation marks on both sides, and each piece's id ends
        // in its own first day.
        QCOMPARE(pieces(monthMultidayLaneSegments(days, assignments, canon, {}, calendar)),
                 QStringList({"trip-2025-03-13 03-13..03-16 > 1", "trip-2025-03-17 03-17..03-18 < > 1",
                              "trip-2025-03-19 03-19..03-19 < > 0.5", "trip-2025-03-20 03-20..03-22 < 1"}));
    }

    void monthEdges()
    {
        // A lunation from Wednesday 5 March: two leading placeholders, and its last day
        // (2 April) is followed by the next new moon's placeholders.
        const auto days = march(LunarWeekStart::monday, QStringLiteral("2025-03-05"));
        const CivilCalendar calendar(kNewYork);
        const auto earlier = allDay("earlier", 2, 27, 3, 7);
        // Starts after midnight on the lunation's last day: its displayed days still reach it.
        const auto late = timedEvent("late", ny(4, 2, 10), ny(4, 5, 12));
        const auto outside = allDay("outside", 4, 3, 4, 5);

        // "earlier" begins before the lunation and is clipped to 5 March; "outside" touches only
        // trailing placeholders and gets no assignment.
        const auto assignments = monthMultidayLaneAssignments(days, 3, {earlier, late, outside}, canonicalFrom({}), {}, calendar);
        QCOMPARE(assignments.size(), 2);
        QCOMPARE(pieces(monthMultidayLaneSegments(days, assignments, canonicalFrom({}), {}, calendar)),
                 QStringList({"earlier-2025-03-05 03-05..03-07 < 1", "late-2025-04-02 04-02..04-02 > 1"}));
    }

    void makerFeedCopiesAreNoBars()
    {
        const QList<BrisvaneEvent> canon{makeEvent("yule", "holy_day", "2025-03-11", "🌳 Jól", {"Jól"})};
        // The copy matches the canonical event in title and first day and is read-only. Between
        // the two checks only the set of feed calendars changes, so that alone decides whether it
        // becomes a bar.
        CalendarEvent copy = allDay("copy", 3, 11, 3, 13);
        copy.title = QStringLiteral("Jól");
        copy.isEditable = false;
        copy.calendarIdentifier = QStringLiteral("feed");
        QCOMPARE(place(march(), 3, {copy}, canon, {"feed"}).size(), 0);
        // The same event in a calendar that is not the maker's feed is the user's own.
        QCOMPARE(place(march(), 3, {copy}, canon, {"other"}).size(), 1);
    }

    void barsFollowLocalDays_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::newRow("west of UTC") << "America/New_York";
        QTest::newRow("east of UTC") << "Asia/Kathmandu";
        // Midnight opening 11 March in Apia is still 10 March in both UTC and New York, so taking
        // dates from either of those would shift the bar by a day.
        QTest::newRow("far east") << "Pacific/Apia";
    }

    void barsFollowLocalDays()
    {
        QFETCH(QString, zone);
        const QTimeZone tz(zone.toUtf8());
        const CivilCalendar calendar(tz);
        const auto days = march();
        const auto event = allDay("away", 3, 11, 3, 12, tz);
        const auto assignments = monthMultidayLaneAssignments(days, 3, {event}, canonicalFrom({}), {}, calendar);
        QCOMPARE(pieces(monthMultidayLaneSegments(days, assignments, canonicalFrom({}), {}, calendar)),
                 QStringList({"away-2025-03-11 03-11..03-12 1"}));
        // Coverage runs parallel to days, index for index. The QCOMPARE above leaves the method on
        // a mismatch, so assignments[0] is reached only once the expected segment exists.
        const auto coverage = monthMultidayCoverage(days, assignments, calendar);
        QStringList covered;
        for (int i = 0; i < days.size(); ++i)
            if (coverage[i].eventIDs.contains("away") && coverage[i].lanes.contains(assignments[0].lane))
                covered.append(days[i].date);
        QCOMPARE(covered, QStringList({"2025-03-11", "2025-03-12"}));
    }

    void spanDays()
    {
        const CivilCalendar calendar(kNewYork);
        QCOMPARE(displayedSpanDays(timedEvent("e", ny(3, 4, 9), ny(3, 4, 10)), calendar), 1);
        QCOMPARE(displayedSpanDays(allDay("e", 3, 8, 3, 10), calendar), 3);
        // The whole days of the calendar difference, plus one: not the days it is shown on.
        QCOMPARE(displayedSpanDays(timedEvent("e", ny(3, 4, 9), ny(3, 6, 8)), calendar), 2);
        QCOMPARE(displayedSpanDays(timedEvent("e", ny(3, 4, 9), ny(3, 6, 9)), calendar), 3);
        // Across the change to daylight time on 9 March: 23:00 to 23:00 two days on is two days.
        QCOMPARE(displayedSpanDays(timedEvent("e", ny(3, 8, 23), ny(3, 10, 1)), calendar), 2);
        // The clock skips an hour, so only 47 real hours pass. Dividing by 24 would give one whole
        // day and a span of 2; counting calendar days gives two, plus one, which is 3.
        QCOMPARE(displayedSpanDays(timedEvent("e", ny(3, 8, 23), ny(3, 10, 23)), calendar), 3);
    }
};

// Runs on QCoreApplication, so no display is needed. The moc output is included after it because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(MonthLanesTest)
#include "tst_month_lanes.moc"
