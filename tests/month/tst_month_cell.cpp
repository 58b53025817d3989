/*
 * Checks how one day's inputs become what a month cell shows: ordered markers, chips with their
 * frames, opacity and backing, the Gregorian tab and the spoken label. The whole-cell tests start
 * from the plain day that cell() gives, alter it and call monthDayCellValues; the others call the
 * smaller functions directly. Markers are ordered first and then given free lanes in that order,
 * so checks that read chips by index depend on the order that markerOrder fixes.
 */
#include "MonthFixtures.h"

#include "month/MonthDayCell.h"
#include "support/ProjectionFixtures.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

// Lets a test data column carry the optional in a QVariant; the macro has to stand outside every
// namespace.
Q_DECLARE_METATYPE(std::optional<brisvane::MoonBand>)

namespace {

const QString kDay = QStringLiteral("2025-03-14");
const QColor kBlue(40, 120, 200);

MonthDayCellInputs cell()
{
    MonthDayCellInputs inputs;
    inputs.day.number = 12;
    inputs.day.date = kDay;
    inputs.cellSize = QSizeF(120, 100);
    // Handed in, not derived from cellSize. Five lanes hold the four chips of the fullest tests,
    // so none is dropped.
    inputs.laneCount = 5;
    return inputs;
}

CalendarReminder reminder(const QString &id, const QString &title)
{
    return {id, title, utc::instant(2025, 3, 14, 9), true, QColor(200, 40, 40), QStringLiteral("Reminders")};
}

CalendarEvent userEvent(const QString &id, bool allDay)
{
    // The flag alone differs: an all-day event here still runs from noon to one, so its place and
    // ground come from allDay and not from its length.
    CalendarEvent e = timedEvent(id, utc::instant(2025, 3, 14, 12), utc::instant(2025, 3, 14, 13));
    e.allDay = allDay;
    return e;
}

QStringList ids(const QList<MonthEventMarker> &markers)
{
    QStringList out;
    for (const auto &m : markers)
        out.append(m.id);
    return out;
}

QStringList placed(const QList<MonthDedicatedLane> &lanes)
{
    QStringList out;
    for (const auto &l : lanes)
        out.append(QStringLiteral("%1:%2").arg(l.lane).arg(l.marker.id));
    return out;
}

} // namespace

class MonthCellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void markerOrder()
    {
        MonthDayCellInputs inputs = cell();
        inputs.canonicalEvents = {makeEvent("full", "lunar", kDay, "🌕 Full Moon"),
                                  makeEvent("meteors", "celestial", kDay, "Perseids")};
        inputs.reminders = {reminder("r1", "Call")};
        // The copy has the title of a canonical event, is read-only and comes from a calendar in
        // makerFeeds, so the projection's own chip stands for both.
        CalendarEvent copy = userEvent("copy", true);
        copy.title = QStringLiteral("Perseids");
        copy.isEditable = false;
        copy.calendarIdentifier = QStringLiteral("feed");
        inputs.makerFeeds = {QStringLiteral("feed")};
        // The timed event is listed first but comes out last, since the groups run canonical,
        // reminders, all-day, timed.
        inputs.calendarEvents = {userEvent("timed", false), userEvent("bar", true), copy, userEvent("whole", true)};
        inputs.visibleMultidayEventIDs = {QStringLiteral("bar")};

        const auto markers = monthEventMarkers(inputs);
        // The full moon shows through the band; the bar and the feed's copy give no chip.
        QCOMPARE(ids(markers), QStringList({"canonical-meteors", "reminder-r1", "event-whole", "event-timed"}));
        QCOMPARE(markers[1].title, QStringLiteral("○ Call"));
        QCOMPARE(markers[0].color, canonicalColor(inputs.canonicalEvents[1]));
        QVERIFY(markers[0].isCanonical && markers[0].isProminent);
        QVERIFY(markers[2].isProminent && !markers[3].isProminent);

        const auto values = monthDayCellValues(inputs);
        QCOMPARE(values.chips.size(), 4);
        for (const auto &chip : values.chips)
            QCOMPARE(chip.opacity, 1.0);
        QCOMPARE(values.chips[3].background.alpha(), 0); // a timed event has no ground
        // userEvent sets no colour, so this relies on timedEvent giving kBlue. The expected value
        // is built from fractions because QColor compares its stored components exactly, and an
        // 8-bit alpha of 71 would be 0.278 and not 0.28.
        QCOMPARE(values.chips[2].background, QColor::fromRgbF(kBlue.redF(), kBlue.greenF(), kBlue.blueF(), 0.28f));
    }

    // The full moon that gets no chip in markerOrder gets one here beside a feast, and the
    // reminder and timed event after the two canonical chips drop to half opacity.
    void moonFeastDayDimsTheUsersChips()
    {
        MonthDayCellInputs inputs = cell();
        inputs.canonicalEvents = {makeEvent("feast", "holy_day", kDay, "🌳 Jól", {"Jól"}),
                                  makeEvent("full", "lunar", kDay, "🌕 Full Moon")};
        inputs.reminders = {reminder("r1", "Call")};
        inputs.calendarEvents = {userEvent("timed", false)};
        const auto values = monthDayCellValues(inputs);
        QCOMPARE(ids(values.markers), QStringList({"canonical-feast", "canonical-full", "reminder-r1", "event-timed"}));
        QList<double> opacities;
        for (const auto &chip : values.chips)
            opacities.append(chip.opacity);
        QCOMPARE(opacities, QList<double>({1.0, 1.0, 0.5, 0.5}));
    }

    // Over a moon band (and its disc) every chip is laid on a backing; elsewhere none is.
    void chipsOverAMoonAreBacked_data()
    {
        QTest::addColumn<std::optional<MoonBand>>("band");
        QTest::addColumn<bool>("backed");
        QTest::newRow("no band") << std::optional<MoonBand>() << false;
        QTest::newRow("new moon's own day") << std::optional(MoonBand{MoonBandKind::newMoon, MoonBandPosition::exact}) << true;
        QTest::newRow("day before the full moon")
            << std::optional(MoonBand{MoonBandKind::fullMoon, MoonBandPosition::before}) << true;
        QTest::newRow("day after the new moon")
            << std::optional(MoonBand{MoonBandKind::newMoon, MoonBandPosition::after}) << true;
    }

    void chipsOverAMoonAreBacked()
    {
        QFETCH(std::optional<MoonBand>, band);
        QFETCH(bool, backed);
        MonthDayCellInputs inputs = cell();
        inputs.moonBand = band;
        inputs.reminders = {reminder("r1", "Call")};
        inputs.calendarEvents = {userEvent("timed", false)};
        const auto values = monthDayCellValues(inputs);
        // Without this count the loop below would pass on an empty list.
        QCOMPARE(values.chips.size(), 2);
        for (const auto &chip : values.chips)
            QCOMPARE(chip.overMoon, backed);
    }

    void freeLanes_data()
    {
        QTest::addColumn<int>("laneCount");
        QTest::addColumn<QList<int>>("occupied");
        QTest::addColumn<bool>("weekStart");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("more markers than lanes") << 2 << QList<int>{} << false << QStringList{"0:a", "1:b"};
        QTest::newRow("row start, one lane") << 1 << QList<int>{} << true << QStringList{};
        QTest::newRow("row start, bar in lane 1") << 3 << QList<int>{1} << true << QStringList{"2:a"};
        QTest::newRow("around two bars") << 4 << QList<int>{0, 2} << false << QStringList{"1:a", "3:b"};
    }

    // Markers take the free lanes from the top in list order, and those left over get none. At a
    // row start lane 0 is kept clear as well: with three lanes and a bar in lane 1, a gets lane 2
    // while b and c are dropped, and with a single lane nothing is placed.
    void freeLanes()
    {
        QFETCH(int, laneCount);
        QFETCH(QList<int>, occupied);
        QFETCH(bool, weekStart);
        QFETCH(QStringList, chips);
        const QList<MonthEventMarker> markers{
            {"a", "A", kBlue, true, false}, {"b", "B", kBlue, true, false}, {"c", "C", kBlue, false, false}};
        const QSet<int> lanes(occupied.cbegin(), occupied.cend());
        QCOMPARE(placed(monthDedicatedLanes(markers, laneCount, lanes, weekStart)), chips);
    }

    void chipFramesLeaveRoomForTheGregorianTab()
    {
        MonthDayCellInputs inputs = cell();
        inputs.calendarEvents = {userEvent("one", true), userEvent("two", true)};
        inputs.showGregorianDates = true;
        const auto values = monthDayCellValues(inputs);
        // Insets of 2 on both sides leave 116 of the cell's 120 points, and the tab takes 64 of
        // those in the first lane, leaving 52. The second chip starts 16 points lower, at 24, and
        // has the full 116.
        QCOMPARE(values.chips[0].frame, QRectF(2, 8, 120 - 4 - 64, 16));
        QCOMPARE(values.chips[1].frame, QRectF(2, 24, 116, 16));
        QVERIFY(values.showsGregorianTab);
        QCOMPARE(values.gregorianDay, QStringLiteral("14 Mar"));

        inputs.isOutsideCycle = true;
        QVERIFY(!monthDayCellValues(inputs).showsGregorianTab);
    }

    void gregorianTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("title");
        QTest::newRow("spring") << "2025-03-14"
                                << "14 Mar"
                                << "Friday, 14 March 2025";
        QTest::newRow("new year") << "2025-01-01"
                                  << "1 Jan"
                                  << "Wednesday, 1 January 2025";
        // A key that does not parse gives empty texts, not a partly read date.
        QTest::newRow("unreadable") << "14 March"
                                    << ""
                                    << "";
    }

    void gregorianTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, day);
        QFETCH(QString, title);
        QCOMPARE(gregorianDayText(key), day);
        QCOMPARE(gregorianAccessibilityTitle(key), title);
    }

    // Each step adds a source that outranks the one before: the fixed text stands in when there is
    // no identity, an identity replaces it, and the Gregorian date wins although the identity is
    // still set.
    void accessibilityLabel()
    {
        MonthDayCellInputs inputs = cell();
        QCOMPARE(monthDayCellValues(inputs).accessibilityLabel, QStringLiteral("Moon day"));
        inputs.identity = BrisvaneDayIdentity{LunarWeekday::friday, QStringLiteral("Full Moon"), std::nullopt};
        QCOMPARE(monthDayCellValues(inputs).accessibilityLabel, inputs.identity->accessibilityTitle());
        inputs.showGregorianDates = true;
        QCOMPARE(monthDayCellValues(inputs).accessibilityLabel, QStringLiteral("Friday, 14 March 2025"));
    }

    void canonicalTitlesAndColours()
    {
        // Both occurrences of Norse go, not just the first, and the leading rune stays only when
        // the flag is true.
        BrisvaneEvent night = makeEvent("night", "celestial", kDay, "ᚾ Norse Night of Norse Stars");
        QCOMPARE(compactCanonicalTitle(night, false), QStringLiteral("Night of Stars"));
        QCOMPARE(compactCanonicalTitle(night, true), QStringLiteral("ᚾ Night of Stars"));
        QCOMPARE(canonicalColor(makeEvent("a", "lunar", kDay, "x")), QColor(255, 204, 0));
        QCOMPARE(canonicalColor(makeEvent("a", "holy_day", kDay, "x")), QColor(175, 82, 222));
        QCOMPARE(canonicalColor(makeEvent("a", "solar", kDay, "x")), QColor(255, 149, 0));
        QCOMPARE(canonicalColor(makeEvent("a", "comet", kDay, "x")), QColor(50, 173, 230));
    }
};

QTEST_GUILESS_MAIN(MonthCellTest)
#include "tst_month_cell.moc"
