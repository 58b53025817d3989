/*
 * Checks the event editor's date arithmetic, with the zone passed into the calls. Picked fields go
 * through withWallClock, pickStart or pickEnd, the all-day switch through switchAllDay, and
 * changed zone settings through preserveAllDayDates or zoneInputsChanged; shownStart and shownEnd
 * then read the result back as the pickers show it. An all-day end is held as the start of the day
 * after its last day, so the shown end is one day earlier. Where a clock change skips or repeats a
 * local reading, the expected instant is written in UTC, which has neither. Tables come in pairs:
 * a _data slot fills the rows for the slot of the same name.
 */
#include "editor/EditorDateTime.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::editortime;

// Runs in Asia/Kathmandu (see CMakeLists.txt), a zone none of the events below is in: any
// arithmetic that slips into the machine's zone lands on the wrong day or hour.

namespace {

// Oslo is ahead of UTC and New York behind it, so one instant can fall on different days in the
// two. In 2024 Oslo's clocks go forward on 31 March and back on 27 October.
const QTimeZone kOslo("Europe/Oslo");
const QTimeZone kNewYork("America/New_York");
// Its clocks skip midnight on 10 March 2024 (00:00 is 01:00) and repeat it on 3 November.
const QTimeZone kHavana("America/Havana");
// Passed in as the system zone, the one expected whenever the settings name no usable zone.
const QTimeZone kSystem("Asia/Kathmandu");

// Reads the fields as local time in the zone. How a skipped or repeated reading resolves is left
// to QDateTime here, so rows that depend on it use utcAt for the expected value.
Instant at(const QTimeZone &zone, int year, int month, int day, int hour = 0, int minute = 0)
{
    return fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), zone));
}

Instant oslo(int month, int day, int hour = 0, int minute = 0) { return at(kOslo, 2024, month, day, hour, minute); }

Instant utcAt(int year, int month, int day, int hour, int minute = 0)
{
    return at(QTimeZone::utc(), year, month, day, hour, minute);
}

// Comparing through this makes a failed check print dates rather than raw values. The format has
// no milliseconds, so a difference below a second would go unseen.
QString text(Instant t) { return toDateTime(t).toString(Qt::ISODate); }

} // namespace

// These declarations let the types be used as test table columns, which store their values by
// metatype.
Q_DECLARE_METATYPE(brisvane::Instant)
Q_DECLARE_METATYPE(brisvane::EditorDates)
Q_DECLARE_METATYPE(brisvane::WallClock)
Q_DECLARE_METATYPE(brisvane::EditorZoneInputs)
Q_DECLARE_METATYPE(brisvane::TimeZoneChoice)

namespace QTest {
// Lets a failed QCOMPARE print both date ranges. It must stand before the first comparison of
// EditorDates, and the string must come from qstrdup because QTest frees it with delete[].
template <>
char *toString(const brisvane::EditorDates &d)
{
    return qstrdup(qPrintable(QStringLiteral("%1 – %2%3").arg(text(d.start), text(d.end), d.allDay ? " all day" : "")));
}
} // namespace QTest

class TestEditorDateTime : public QObject
{
    Q_OBJECT

private slots:
    // Stored and chosen zones differ in these rows, so the result tells which of the two was read:
    // keep takes the stored one, specific the chosen one, and floating neither.
    void editorZoneFollowsTheChoice_data()
    {
        QTest::addColumn<TimeZoneChoice>("choice");
        QTest::addColumn<QString>("stored"); // "-" for an event without its own zone
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("keep: the event's zone") << TimeZoneChoice::keep << "America/New_York"
                                                << "Asia/Tokyo" << QByteArray("America/New_York");
        QTest::newRow("keep: floating event") << TimeZoneChoice::keep << "-"
                                              << "Asia/Tokyo" << QByteArray("Asia/Kathmandu");
        QTest::newRow("keep: unknown zone") << TimeZoneChoice::keep << "Mars/Olympus"
                                            << "Asia/Tokyo" << QByteArray("Asia/Kathmandu");
        // QTimeZone can accept a POSIX rule such as this as a valid zone, so a check of isValid
        // alone may not be enough to reach the fallback.
        QTest::newRow("keep: a POSIX rule is no zone") << TimeZoneChoice::keep << "ABC5"
                                                       << "Asia/Tokyo" << QByteArray("Asia/Kathmandu");
        QTest::newRow("floating") << TimeZoneChoice::floating << "America/New_York"
                                  << "Asia/Tokyo" << QByteArray("Asia/Kathmandu");
        QTest::newRow("specific") << TimeZoneChoice::specific << "America/New_York"
                                  << "Asia/Tokyo" << QByteArray("Asia/Tokyo");
        QTest::newRow("specific: unknown") << TimeZoneChoice::specific << "America/New_York"
                                           << "Tokyo" << QByteArray("Asia/Kathmandu");
        QTest::newRow("specific: empty") << TimeZoneChoice::specific << "-"
                                         << "" << QByteArray("Asia/Kathmandu");
    }

    void editorZoneFollowsTheChoice()
    {
        QFETCH(TimeZoneChoice, choice);
        QFETCH(QString, stored);
        QFETCH(QString, chosen);
        QFETCH(QByteArray, expected);
        // The dash stands for no stored zone, which stays distinct from a stored but empty name.
        const std::optional<QString> storedZone = stored == "-" ? std::nullopt : std::optional(stored);
        QCOMPARE(editorTimeZone(choice, storedZone, chosen, kSystem).id(), expected);
    }

    void anAliasNamesItsZone()
    {
        const QTimeZone zone = editorTimeZone(TimeZoneChoice::specific, std::nullopt, QStringLiteral("US/Eastern"), kSystem);
        QVERIFY(zone.isValid());
        // Checks the offset rather than the id, since an alias and its zone may carry different
        // ids. In July New York is on summer time, four hours behind UTC, so noon UTC gives -14400
        // seconds.
        QCOMPARE(zone.offsetFromUtc(QDateTime(QDate(2024, 7, 1), QTime(12, 0), QTimeZone::utc())), -4 * 3600);
    }

    void summaryTextsAreInTheEditorZone()
    {
        const QLocale british(QLocale::English, QLocale::UnitedKingdom);
        // 15:00 to 16:30 UTC on 5 March is winter time in both zones: one hour ahead in Oslo gives
        // 16:00 to 17:30, five hours behind in New York gives 10:00 to 11:30. The fixed locale
        // keeps the text independent of the machine's settings.
        const EditorDates timed{.start = utcAt(2024, 3, 5, 15), .end = utcAt(2024, 3, 5, 16, 30), .allDay = false};
        QCOMPARE(timeRange(timed, kOslo, british), QStringLiteral("16:00 – 17:30"));
        QCOMPARE(timeRange(timed, kNewYork, british), QStringLiteral("10:00 – 11:30"));
        QCOMPARE(timeRange({.start = oslo(3, 5), .end = oslo(3, 6), .allDay = true}, kOslo, british), QStringLiteral("All day"));
        // 02:00 UTC is still the day before in New York.
        QCOMPARE(dateTitle(utcAt(2024, 3, 5, 2), kNewYork), dateTitle(utcAt(2024, 3, 4, 12), kNewYork));
        QCOMPARE(dateTitle(utcAt(2024, 3, 5, 2), kOslo), dateTitle(utcAt(2024, 3, 5, 12), kOslo));
        QVERIFY(dateTitle(utcAt(2024, 3, 5, 2), kOslo) != dateTitle(utcAt(2024, 3, 5, 2), kNewYork));
    }

    // The from column is the instant held before the pick. It decides the outcome where the picked
    // reading occurs twice: the result then stays in the pass that from lies in.
    void wallClockFieldsAcrossClockChanges_data()
    {
        QTest::addColumn<QTimeZone>("zone");
        QTest::addColumn<Instant>("from");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<Instant>("expected");

        QTest::newRow("ordinary") << kOslo << oslo(3, 5, 9) << QDate(2024, 3, 6) << 14 << 15 << oslo(3, 6, 14, 15);
        // Nine o'clock is 08:00 UTC in March but 07:00 UTC in June. Adding 92 days of 24 hours to
        // the old instant would show 10:00 instead.
        QTest::newRow("winter to summer keeps the reading")
            << kOslo << oslo(3, 5, 9) << QDate(2024, 6, 5) << 9 << 0 << utcAt(2024, 6, 5, 7);
        // At 01:00 UTC Oslo's clocks jump from 02:00 to 03:00, so 02:30 does not exist. Taken with
        // the winter offset it is 01:30 UTC, which reads 03:30.
        QTest::newRow("skipped time moves forward by the gap")
            << kOslo << oslo(3, 30, 9) << QDate(2024, 3, 31) << 2 << 30 << utcAt(2024, 3, 31, 1, 30);
        // 02:30 occurs at 00:30 UTC in summer time and again at 01:30 UTC in winter time. The
        // instant before lies on the previous day, in neither pass, so the earlier one is taken.
        QTest::newRow("repeated time from elsewhere: first pass")
            << kOslo << oslo(10, 26, 9) << QDate(2024, 10, 27) << 2 << 30 << utcAt(2024, 10, 27, 0, 30);
        QTest::newRow("repeated time from the first pass stays in it")
            << kOslo << utcAt(2024, 10, 27, 0, 10) << QDate(2024, 10, 27) << 2 << 45 << utcAt(2024, 10, 27, 0, 45);
        // 01:10 UTC already reads 02:10 for the second time, so 02:45 becomes 01:45 UTC. Choosing
        // the first pass would move the time back by 25 minutes instead of forward by 35.
        QTest::newRow("repeated time from the second pass stays in it")
            << kOslo << utcAt(2024, 10, 27, 1, 10) << QDate(2024, 10, 27) << 2 << 45 << utcAt(2024, 10, 27, 1, 45);
        // 00:30 falls in the skipped hour. With the offset before the change, five hours behind
        // UTC, it is 05:30 UTC, which Havana's clocks show as 01:30.
        QTest::newRow("skipped midnight") << kHavana << at(kHavana, 2024, 3, 9, 12) << QDate(2024, 3, 10) << 0 << 30
                                          << utcAt(2024, 3, 10, 5, 30);
        QTest::newRow("New York, not the machine's zone")
            << kNewYork << utcAt(2024, 3, 5, 15) << QDate(2024, 3, 5) << 10 << 0 << utcAt(2024, 3, 5, 15);
    }

    void wallClockFieldsAcrossClockChanges()
    {
        QFETCH(QTimeZone, zone);
        QFETCH(Instant, from);
        QFETCH(QDate, date);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(Instant, expected);
        const auto moved = withWallClock(from, {date, hour, minute}, zone);
        // The result is empty when the fields are refused, so this must hold before it is
        // dereferenced below.
        QVERIFY(moved);
        QCOMPARE(text(*moved), text(expected));
    }

    void wallClockReadsTheZonesFields()
    {
        // The second pass of 02:30 reads 02:30 as well.
        QCOMPARE(wallClock(utcAt(2024, 10, 27, 1, 30), kOslo), (WallClock{QDate(2024, 10, 27), 2, 30}));
        // New York is five hours behind here, so the date has to step back with the hour.
        QCOMPARE(wallClock(utcAt(2024, 3, 5, 2), kNewYork), (WallClock{QDate(2024, 3, 4), 21, 0}));
    }

    // An invalid date, hour 24 and minute 60 give no result, rather than rolling over into the
    // next day or hour.
    void impossibleFieldsAreRefused()
    {
        QVERIFY(!withWallClock(oslo(3, 5), {QDate(), 10, 0}, kOslo));
        QVERIFY(!withWallClock(oslo(3, 5), {QDate(2024, 3, 5), 24, 0}, kOslo));
        QVERIFY(!withWallClock(oslo(3, 5), {QDate(2024, 3, 5), 10, 60}, kOslo));
    }

    // The expected end is the start of the day after the last one covered, while shownEnd is the
    // last day itself, as the picker shows it.
    void switchingAllDayOnKeepsEveryDay_data()
    {
        QTest::addColumn<QTimeZone>("zone");
        QTest::addColumn<EditorDates>("timed");
        QTest::addColumn<EditorDates>("expected");
        QTest::addColumn<QDate>("shownEnd");

        const auto timed = [](Instant s, Instant e) { return EditorDates{.start = s, .end = e, .allDay = false}; };
        const auto allDay = [](Instant s, Instant e) { return EditorDates{.start = s, .end = e, .allDay = true}; };

        QTest::newRow("within one day") << kOslo << timed(oslo(3, 5, 10), oslo(3, 5, 11)) << allDay(oslo(3, 5), oslo(3, 6))
                                        << QDate(2024, 3, 5);
        // Two o'clock on the 6th still touches that day, so the end rounds up to the start of the
        // 7th and the 6th is shown.
        QTest::newRow("over midnight keeps the second day")
            << kOslo << timed(oslo(3, 5, 22), oslo(3, 6, 2)) << allDay(oslo(3, 5), oslo(3, 7)) << QDate(2024, 3, 6);
        QTest::newRow("keeps the last day") << kOslo << timed(oslo(3, 1, 9), oslo(3, 3, 17)) << allDay(oslo(3, 1), oslo(3, 4))
                                            << QDate(2024, 3, 3);
        // An end exactly at midnight already closes the day before. Rounding it up again would add
        // 3 March to an event that ended with the 2nd.
        QTest::newRow("an end at midnight stays")
            << kOslo << timed(oslo(3, 1, 9), oslo(3, 3)) << allDay(oslo(3, 1), oslo(3, 3)) << QDate(2024, 3, 2);
        // A reversed range, like the empty one in the next row, still yields one whole day, so an
        // all-day event never comes out with its end at or before its start.
        QTest::newRow("end before start: the start's day")
            << kOslo << timed(oslo(3, 3, 10), oslo(3, 1, 9)) << allDay(oslo(3, 3), oslo(3, 4)) << QDate(2024, 3, 3);
        QTest::newRow("end equal to start") << kOslo << timed(oslo(3, 3, 10), oslo(3, 3, 10)) << allDay(oslo(3, 3), oslo(3, 4))
                                            << QDate(2024, 3, 3);
        // From midnight to midnight this day has 23 hours. Adding 24 hours to its start would end
        // it at 01:00 on 1 April.
        QTest::newRow("23-hour day") << kOslo << timed(oslo(3, 31, 10), oslo(3, 31, 11)) << allDay(oslo(3, 31), oslo(4, 1))
                                     << QDate(2024, 3, 31);
        // 05:00 UTC is the moment Havana's clocks jump from 00:00 to 01:00, the first instant of
        // 10 March.
        QTest::newRow("day without midnight starts at 01:00")
            << kHavana << timed(at(kHavana, 2024, 3, 10, 10), at(kHavana, 2024, 3, 10, 11))
            << allDay(utcAt(2024, 3, 10, 5), at(kHavana, 2024, 3, 11)) << QDate(2024, 3, 10);
        // Midnight comes at 04:00 UTC and again at 05:00 UTC on 3 November. Starting at the first
        // and ending at 05:00 UTC the next day covers all 25 hours.
        QTest::newRow("day with two midnights starts at the first")
            << kHavana << timed(at(kHavana, 2024, 11, 3, 10), at(kHavana, 2024, 11, 3, 11))
            << allDay(utcAt(2024, 11, 3, 4), utcAt(2024, 11, 4, 5)) << QDate(2024, 11, 3);
        // In New York this runs from 18:00 to 20:00 on 5 March, a single day. In UTC it would
        // touch two days, and in Kathmandu it would fall wholly on the 6th.
        QTest::newRow("in New York, not the machine's zone")
            << kNewYork << timed(utcAt(2024, 3, 5, 23), utcAt(2024, 3, 6, 1))
            << allDay(at(kNewYork, 2024, 3, 5), at(kNewYork, 2024, 3, 6)) << QDate(2024, 3, 5);
    }

    void switchingAllDayOnKeepsEveryDay()
    {
        QFETCH(QTimeZone, zone);
        QFETCH(EditorDates, timed);
        QFETCH(EditorDates, expected);
        QFETCH(QDate, shownEnd);
        const EditorDates on = switchAllDay(timed, true, zone);
        QCOMPARE(on, expected);
        // The namespace is needed because the fetched column of the same name hides the function
        // here.
        QCOMPARE(editortime::shownEnd(on, zone).date, shownEnd);
        QCOMPARE(shownStart(on, zone).date, wallClock(timed.start, zone).date);

        // Off keeps the midnights and shows them as times; on again changes nothing.
        const EditorDates off = switchAllDay(on, false, zone);
        QCOMPARE(off, (EditorDates{.start = on.start, .end = on.end, .allDay = false}));
        // The round trip holds because the kept end lies on a midnight, which switching on leaves
        // as it is.
        QCOMPARE(switchAllDay(off, true, zone), on);
    }

    // Picked is what the user sets, expectedEnd what is then held, and shown what the picker reads
    // back. The last two must agree even where the pick was adjusted.
    void endsPickerShowsWhatIsSaved_data()
    {
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<WallClock>("picked");
        QTest::addColumn<Instant>("expectedEnd");
        QTest::addColumn<WallClock>("shown");

        // All day from 3 to 5 March, timed 3 March 10:00 to 5 March 12:00, in Oslo.
        QTest::newRow("all day: a later day")
            << true << WallClock{QDate(2024, 3, 7), 0, 0} << oslo(3, 8) << WallClock{QDate(2024, 3, 7), 0, 0};
        QTest::newRow("all day: the start's day")
            << true << WallClock{QDate(2024, 3, 3), 0, 0} << oslo(3, 4) << WallClock{QDate(2024, 3, 3), 0, 0};
        // A day before the start is raised to the start's own day, 3 March, which is held as an
        // end at midnight on the 4th.
        QTest::newRow("all day: a day before the start")
            << true << WallClock{QDate(2024, 3, 1), 0, 0} << oslo(3, 4) << WallClock{QDate(2024, 3, 3), 0, 0};
        QTest::newRow("all day: over the clock change")
            << true << WallClock{QDate(2024, 3, 31), 0, 0} << oslo(4, 1) << WallClock{QDate(2024, 3, 31), 0, 0};
        QTest::newRow("timed: a later time")
            << false << WallClock{QDate(2024, 3, 6), 9, 30} << oslo(3, 6, 9, 30) << WallClock{QDate(2024, 3, 6), 9, 30};
        // The day is raised to 3 March but the picked 15:00 is kept. As that is after the 10:00
        // start, the result is a valid end.
        QTest::newRow("timed: a day before the start")
            << false << WallClock{QDate(2024, 3, 1), 15, 0} << oslo(3, 3, 15) << WallClock{QDate(2024, 3, 3), 15, 0};
        // Still before the start on its day: held and shown as it is, and the save refuses it.
        QTest::newRow("timed: before the start on its day")
            << false << WallClock{QDate(2024, 3, 3), 8, 0} << oslo(3, 3, 8) << WallClock{QDate(2024, 3, 3), 8, 0};
    }

    void endsPickerShowsWhatIsSaved()
    {
        QFETCH(bool, allDay);
        QFETCH(WallClock, picked);
        QFETCH(Instant, expectedEnd);
        QFETCH(WallClock, shown);
        const EditorDates dates = allDay ? EditorDates{.start = oslo(3, 3), .end = oslo(3, 6), .allDay = true}
                                         : EditorDates{.start = oslo(3, 3, 10), .end = oslo(3, 5, 12), .allDay = false};
        const EditorDates after = pickEnd(dates, picked, kOslo);
        QCOMPARE(text(after.end), text(expectedEnd));
        // Picking an end must leave the start where it was, also when the picked day lies before
        // it.
        QCOMPARE(after.start, dates.start);
        QCOMPARE(shownEnd(after, kOslo), shown);
    }

    void anAllDayEndHeldBeforeItsStartIsShownAsHeld()
    {
        // Moving the start never moves the end; the picker then shows the day before the
        // start rather than a valid-looking day.
        EditorDates dates{.start = oslo(3, 3), .end = oslo(3, 6), .allDay = true};
        dates = pickStart(dates, {QDate(2024, 3, 8), 0, 0}, kOslo);
        QCOMPARE(text(dates.start), text(oslo(3, 8)));
        QCOMPARE(text(dates.end), text(oslo(3, 6)));
        // The end held at midnight on the 6th still shows as the 5th, three days before the new
        // start on the 8th.
        QCOMPARE(shownEnd(dates, kOslo).date, QDate(2024, 3, 5));
    }

    void pickingAStartTimeKeepsTheEnd()
    {
        const EditorDates dates{.start = oslo(3, 3, 10), .end = oslo(3, 3, 11), .allDay = false};
        const EditorDates after = pickStart(dates, {QDate(2024, 3, 3), 10, 45}, kOslo);
        QCOMPARE(text(after.start), text(oslo(3, 3, 10, 45)));
        QCOMPARE(after.end, dates.end);
    }

    // Midnight in Oslo on 3 March is 18:00 on the 2nd in New York, so untouched instants would
    // show other days after the change. Start, end and repeat end are therefore each moved to the
    // same date's midnight in the new zone.
    void aZoneChangeKeepsTheCalendarDaysOfAnAllDayEvent()
    {
        EditorDates dates{.start = oslo(3, 3), .end = oslo(3, 4), .allDay = true};
        Instant repeatEnd = oslo(6, 1);
        preserveAllDayDates(dates, repeatEnd, kOslo, kNewYork);
        QCOMPARE(text(dates.start), text(at(kNewYork, 2024, 3, 3)));
        QCOMPARE(text(dates.end), text(at(kNewYork, 2024, 3, 4)));
        QCOMPARE(text(repeatEnd), text(at(kNewYork, 2024, 6, 1)));
        QCOMPARE(shownEnd(dates, kNewYork).date, QDate(2024, 3, 3));
    }

    void zoneInputChanges_data()
    {
        QTest::addColumn<EditorZoneInputs>("before");
        QTest::addColumn<EditorZoneInputs>("after");
        QTest::addColumn<QByteArray>("zoneOfTheDays"); // where the all-day event's days start after

        const auto inputs = [](TimeZoneChoice choice, std::optional<QString> stored, QString chosen) {
            return EditorZoneInputs{.choice = choice, .storedZone = std::move(stored), .chosenZone = std::move(chosen)};
        };
        // Hides the oslo() helper inside this function, so the name means the zone's identifier in
        // these rows.
        const QString oslo = QStringLiteral("Europe/Oslo");
        const QString newYork = QStringLiteral("America/New_York");
        const QString tokyo = QStringLiteral("Asia/Tokyo");

        QTest::newRow("specific: another zone")
            << inputs(TimeZoneChoice::specific, oslo, oslo) << inputs(TimeZoneChoice::specific, oslo, newYork)
            << QByteArray("America/New_York");
        // An unknown zone counts as the system zone, so the days start out at Kathmandu's
        // midnights and move from there to New York's.
        QTest::newRow("specific: from an unknown zone")
            << inputs(TimeZoneChoice::specific, oslo, "Nowhere") << inputs(TimeZoneChoice::specific, oslo, newYork)
            << QByteArray("America/New_York");
        // With keep the stored zone is in force before and after, so the dates must not move
        // although the chosen zone changed.
        QTest::newRow("keep: the chosen zone is not in use")
            << inputs(TimeZoneChoice::keep, oslo, tokyo) << inputs(TimeZoneChoice::keep, oslo, newYork)
            << QByteArray("Europe/Oslo");
        QTest::newRow("floating: the chosen zone is not in use")
            << inputs(TimeZoneChoice::floating, oslo, tokyo) << inputs(TimeZoneChoice::floating, oslo, newYork)
            << QByteArray("Asia/Kathmandu");
        QTest::newRow("keep to specific") << inputs(TimeZoneChoice::keep, oslo, newYork)
                                          << inputs(TimeZoneChoice::specific, oslo, newYork) << QByteArray("America/New_York");
        QTest::newRow("specific to floating") << inputs(TimeZoneChoice::specific, oslo, newYork)
                                              << inputs(TimeZoneChoice::floating, oslo, newYork) << QByteArray("Asia/Kathmandu");
        // Both sides are the system zone: nothing moves.
        QTest::newRow("keep without a zone to floating")
            << inputs(TimeZoneChoice::keep, std::nullopt, tokyo) << inputs(TimeZoneChoice::floating, std::nullopt, tokyo)
            << QByteArray("Asia/Kathmandu");
    }

    void zoneInputChanges()
    {
        QFETCH(EditorZoneInputs, before);
        QFETCH(EditorZoneInputs, after);
        QFETCH(QByteArray, zoneOfTheDays);
        const QTimeZone from = editorTimeZone(before, kSystem);
        // Built straight from the table, not through editorTimeZone, so a wrong choice of zone
        // cannot cancel itself out in the comparison.
        const QTimeZone to(zoneOfTheDays);

        // 3 to 4 March, all day, in the zone before; a repeat that ends on 1 June.
        EditorDates allDay{.start = at(from, 2024, 3, 3), .end = at(from, 2024, 3, 5), .allDay = true};
        Instant repeatEnd = at(from, 2024, 6, 1);
        // Takes the settings before and after and has to work out both zones itself; the dates are
        // changed in place.
        zoneInputsChanged(allDay, repeatEnd, before, after, kSystem);
        QCOMPARE(allDay, (EditorDates{.start = at(to, 2024, 3, 3), .end = at(to, 2024, 3, 5), .allDay = true}));
        QCOMPARE(text(repeatEnd), text(at(to, 2024, 6, 1)));
        QCOMPARE(shownEnd(allDay, editorTimeZone(after, kSystem)).date, QDate(2024, 3, 4));

        // A timed event keeps its instants whatever the change.
        EditorDates timed{.start = oslo(3, 3, 10), .end = oslo(3, 3, 11), .allDay = false};
        const EditorDates held = timed;
        // The repeat end is passed because the call requires one; only the event's own dates are
        // compared afterwards.
        zoneInputsChanged(timed, repeatEnd, before, after, kSystem);
        QCOMPARE(timed, held);
    }

    // Two cases in which preserveAllDayDates must do nothing: a timed event, whose repeat end
    // stays too, and equal zones before and after. For the timed event 10:00 in Oslo is 09:00 UTC,
    // so New York shows 04:00.
    void aZoneChangeLeavesTimedEventsAndSameZonesAlone()
    {
        const Instant repeatEnd = oslo(6, 1);
        EditorDates timed{.start = oslo(3, 3, 10), .end = oslo(3, 3, 11), .allDay = false};
        Instant end = repeatEnd;
        preserveAllDayDates(timed, end, kOslo, kNewYork);
        QCOMPARE(timed, (EditorDates{.start = oslo(3, 3, 10), .end = oslo(3, 3, 11), .allDay = false}));
        QCOMPARE(end, repeatEnd);
        // Its shown times move with the zone instead.
        QCOMPARE(shownStart(timed, kNewYork), (WallClock{QDate(2024, 3, 3), 4, 0}));

        // Keep without the event's own zone and floating both give the system zone.
        const QTimeZone before = editorTimeZone(TimeZoneChoice::keep, std::nullopt, QString(), kSystem);
        const QTimeZone after = editorTimeZone(TimeZoneChoice::floating, std::nullopt, QString(), kSystem);
        EditorDates allDay{.start = at(kSystem, 2024, 3, 3), .end = at(kSystem, 2024, 3, 4), .allDay = true};
        const EditorDates held = allDay;
        preserveAllDayDates(allDay, end, before, after);
        QCOMPARE(allDay, held);
    }
};

QTEST_GUILESS_MAIN(TestEditorDateTime)
#include "tst_editor_date_time.moc"
