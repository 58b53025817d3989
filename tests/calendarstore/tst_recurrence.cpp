/*
 * Turns RRULE text into rules and checks the instances they give, by two routes: saved on an event
 * and queried from the store, or handed straight to RecurrenceExpansion. The direct route works in
 * seconds as doubles, day 0 being 1 January 2001, and needs ruleEnds worked out first, from the
 * same rules and start, because the expansion takes the ends as an argument. Windows include their
 * start and exclude their end. The start counts as the first instance even where the rule does not
 * match it.
 */
#include "StoreFixture.h"

#include "platform/calendarstore/RecurrenceExpansion.h"
#include "platform/calendarstore/RecurrenceText.h"
#include "platform/calendarstore/WallClock.h"

using namespace brisvane;
using namespace brisvane::test;

// Repeat rules: the one numbering table, RRULE text, RFC 5545's own examples expanded
// through the store, and the jump to a window agreeing with a walk from the start.
class RecurrenceTest : public QObject
{
    Q_OBJECT

    static Instant newYork(const QString &local)
    {
        // The text carries no zone, so only its date and time are kept and then placed in New
        // York. 19970902T090000 becomes 13:00 UTC whatever zone the machine is in; converting the
        // parsed value instead would shift the hour.
        const QDateTime read = QDateTime::fromString(local, QStringLiteral("yyyyMMdd'T'hhmmss"));
        return fromDateTime(QDateTime(read.date(), read.time(), QTimeZone("America/New_York")));
    }

private slots:
    void numbering_data()
    {
        QTest::addColumn<int>("ours");
        QTest::addColumn<int>("ical");
        QTest::addColumn<QString>("code");
        // Weekdays run from 1 for Sunday to 7 for Saturday. The rows take libical's own constants,
        // so the mapping is checked in both directions against the library and not against a
        // copied number.
        QTest::newRow("Sunday") << 1 << int(ICAL_SUNDAY_WEEKDAY) << "SU";
        QTest::newRow("Monday") << 2 << int(ICAL_MONDAY_WEEKDAY) << "MO";
        QTest::newRow("Wednesday") << 4 << int(ICAL_WEDNESDAY_WEEKDAY) << "WE";
        QTest::newRow("Saturday") << 7 << int(ICAL_SATURDAY_WEEKDAY) << "SA";
    }
    void numbering()
    {
        QFETCH(int, ours);
        QFETCH(int, ical);
        QFETCH(QString, code);
        QCOMPARE(int(recurrence::icalWeekday(ours)), ical);
        QCOMPARE(recurrence::weekdayFromIcal(static_cast<icalrecurrencetype_weekday>(ical)), ours);
        QCOMPARE(recurrence::weekdayCode(ours), code);
        // 0 is outside 1 to 7 and maps to libical's "no weekday".
        QCOMPARE(recurrence::icalWeekday(0), ICAL_NO_WEEKDAY);
        QCOMPARE(recurrence::icalFrequency(RecurrenceFrequency::daily), ICAL_DAILY_RECURRENCE);
        QCOMPARE(recurrence::icalFrequency(RecurrenceFrequency::yearly), ICAL_YEARLY_RECURRENCE);
        QCOMPARE(recurrence::frequencyFromIcal(ICAL_WEEKLY_RECURRENCE), std::optional(RecurrenceFrequency::weekly));
        // Hourly has no counterpart among the supported frequencies, so the reverse lookup gives
        // nothing instead of a near match.
        QCOMPARE(recurrence::frequencyFromIcal(ICAL_HOURLY_RECURRENCE), std::nullopt);
    }

    void rruleText_data()
    {
        QTest::addColumn<QString>("text");
        // The text is compared exactly after a round trip, so each row lists its parts in the
        // order rruleText writes them. Parts that are absent must stay absent: "last friday" may
        // not come back with an INTERVAL=1.
        QTest::newRow("weekly days") << "FREQ=WEEKLY;INTERVAL=2;COUNT=8;BYDAY=MO,WE;WKST=SU";
        QTest::newRow("last friday") << "FREQ=MONTHLY;BYDAY=-1FR";
        QTest::newRow("until") << "FREQ=DAILY;UNTIL=19971224T000000Z";
        QTest::newRow("year parts") << "FREQ=YEARLY;BYYEARDAY=1,100,-1;BYWEEKNO=20;BYMONTH=6,7;BYSETPOS=-2";
    }
    void rruleText()
    {
        QFETCH(QString, text);
        const auto rule = recurrence::ruleFromRRule(text);
        QVERIFY(rule);
        QCOMPARE(recurrence::rruleText(*rule), text);
        QCOMPARE(recurrence::ruleFromRRule(QStringLiteral("FREQ=HOURLY")), std::nullopt);
        // An unsupported part refuses the whole rule. Dropping BYHOUR and keeping FREQ=DAILY would
        // silently repeat the event at other times than the text asks for.
        QCOMPARE(recurrence::ruleFromRRule(QStringLiteral("FREQ=DAILY;BYHOUR=9")), std::nullopt);
    }

    // RFC 5545 section 3.8.5.3 examples, DTSTART at 09:00 America/New_York; the expected list
    // is the first occurrences in local time (09:00 across the October DST change).
    void rfcExamples_data()
    {
        QTest::addColumn<QString>("dtstart");
        QTest::addColumn<QString>("rrule");
        QTest::addColumn<QString>("expected");
        // True where COUNT or UNTIL ends the list, so nothing may follow the expected dates; false
        // where the rule goes on and only the beginning is compared.
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("excludeStart");
        QTest::newRow("daily count") << "19970902T090000"
                                     << "FREQ=DAILY;COUNT=10"
                                     << "0902 0903 0904 0905 0906 0907 0908 0909 0910 0911" << true << false;
        QTest::newRow("every 10 days") << "19970902T090000"
                                       << "FREQ=DAILY;INTERVAL=10;COUNT=5"
                                       << "0902 0912 0922 1002 1012" << true << false;
        QTest::newRow("every other day") << "19970902T090000"
                                         << "FREQ=DAILY;INTERVAL=2"
                                         << "0902 0904 0906 0908" << false << false;
        QTest::newRow("weekly count") << "19970902T090000"
                                      << "FREQ=WEEKLY;COUNT=10"
                                      << "0902 0909 0916 0923 0930 1007 1014 1021 1028 1104" << true << false;
        // UNTIL is midnight UTC, which is 20:00 on 6 October in New York. Tuesday 7 October at
        // 09:00 is therefore too late and Thursday the 2nd is the last.
        QTest::newRow("tue thu until") << "19970902T090000"
                                       << "FREQ=WEEKLY;UNTIL=19971007T000000Z;WKST=SU;BYDAY=TU,TH"
                                       << "0902 0904 0909 0911 0916 0918 0923 0925 0930 1002" << true << false;
        QTest::newRow("every other week") << "19970902T090000"
                                          << "FREQ=WEEKLY;INTERVAL=2;WKST=SU"
                                          << "0902 0916 0930 1014 1028 1111" << false << false;
        QTest::newRow("first friday")
            << "19970905T090000"
            << "FREQ=MONTHLY;COUNT=10;BYDAY=1FR"
            << "19970905 19971003 19971107 19971205 19980102 19980206 19980306 19980403 19980501 19980605" << true << false;
        QTest::newRow("first and last sunday")
            << "19970907T090000"
            << "FREQ=MONTHLY;INTERVAL=2;COUNT=10;BYDAY=1SU,-1SU"
            << "19970907 19970928 19971102 19971130 19980104 19980125 19980301 19980329 19980503 19980531" << true << false;
        QTest::newRow("second to last monday") << "19970922T090000"
                                               << "FREQ=MONTHLY;COUNT=6;BYDAY=-2MO"
                                               << "19970922 19971020 19971117 19971222 19980119 19980216" << true << false;
        QTest::newRow("third to last day") << "19970928T090000"
                                           << "FREQ=MONTHLY;BYMONTHDAY=-3"
                                           << "19970928 19971029 19971128 19971229 19980129 19980226" << false << false;
        QTest::newRow("2nd and 15th")
            << "19970902T090000"
            << "FREQ=MONTHLY;COUNT=10;BYMONTHDAY=2,15"
            << "19970902 19970915 19971002 19971015 19971102 19971115 19971202 19971215 19980102 19980115" << true << false;
        QTest::newRow("june and july")
            << "19970610T090000"
            << "FREQ=YEARLY;COUNT=10;BYMONTH=6,7"
            << "19970610 19970710 19980610 19980710 19990610 19990710 20000610 20000710 20010610 20010710" << true << false;
        // Day 100 is 10 April in 1997 but 9 April in 2000, a leap year. Three dates in each of
        // 1997, 2000 and 2003 make nine, so the tenth is 1 January 2006.
        QTest::newRow("year days every 3 years")
            << "19970101T090000"
            << "FREQ=YEARLY;INTERVAL=3;COUNT=10;BYYEARDAY=1,100,200"
            << "19970101 19970410 19970719 20000101 20000409 20000718 20030101 20030410 20030719 20060101" << true << false;
        QTest::newRow("20th monday") << "19970519T090000"
                                     << "FREQ=YEARLY;BYDAY=20MO"
                                     << "19970519 19980518 19990517" << false << false;
        QTest::newRow("week 20 monday") << "19970512T090000"
                                        << "FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO"
                                        << "19970512 19980511 19990517" << false << false;
        // 2 September 1997 is a Tuesday and does not fit the rule, but the saved event still
        // occurs on it; excludeStart has that occurrence removed before comparing.
        QTest::newRow("friday 13th") << "19970902T090000"
                                     << "FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13"
                                     << "19980213 19980313 19981113 19990813 20001013" << false << true;
        // The position is counted within each month's set of weekdays. November 1997 ends on a
        // Sunday, so its last weekday is Friday the 28th and the second to last is the 27th.
        QTest::newRow("second to last weekday")
            << "19970929T090000"
            << "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-2"
            << "19970929 19971030 19971127 19971230 19980129 19980226 19980330" << false << false;
        QTest::newRow("election day") << "19961105T090000"
                                      << "FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYDAY=TU;BYMONTHDAY=2,3,4,5,6,7,8"
                                      << "19961105 20001107 20041102" << false << false;
        // September 1997 gives six dates; 18 months later, March 1999 gives the remaining four of
        // the ten.
        QTest::newRow("every 18 months")
            << "19970910T090000"
            << "FREQ=MONTHLY;INTERVAL=18;COUNT=10;BYMONTHDAY=10,11,12,13,14,15"
            << "19970910 19970911 19970912 19970913 19970914 19970915 19990310 19990311 19990312 19990313" << true << false;
        // With weeks from Monday, 5 and 10 August share the week of the 4th; the next active week
        // starts on the 18th and gives the 19th and 24th.
        QTest::newRow("wkst monday") << "19970805T090000"
                                     << "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=MO"
                                     << "0805 0810 0819 0824" << true << false;
        // With weeks from Sunday, the 10th falls in the skipped week. The week of the 17th gives
        // the 17th and 19th, and the 31st opens the next active one.
        QTest::newRow("wkst sunday") << "19970805T090000"
                                     << "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=SU"
                                     << "0805 0817 0819 0831" << true << false;
        // February has no 30th, and the missing date uses up none of the count: the five are two
        // in January, one in February and two in March.
        QTest::newRow("invalid 30th skipped") << "20070115T090000"
                                              << "FREQ=MONTHLY;BYMONTHDAY=15,30;COUNT=5"
                                              << "20070115 20070130 20070215 20070315 20070330" << true << false;
    }
    void rfcExamples()
    {
        QFETCH(QString, dtstart);
        QFETCH(QString, rrule);
        QFETCH(QString, expected);
        QFETCH(bool, complete);
        QFETCH(bool, excludeStart);
        InMemoryCalendarStore store;
        store.requestFullAccess(EntityType::event).waitForFinished();
        const auto rule = recurrence::ruleFromRRule(rrule);
        QVERIFY(rule);
        StoreEvent e = timedEvent(store, QStringLiteral("rfc"), newYork(dtstart));
        // The repeats have to keep 09:00 in this zone; steps of a fixed number of seconds would
        // show 08:00 once daylight saving ends in October.
        e.timeZone = QStringLiteral("America/New_York");
        e.recurrenceRules = {*rule};
        const auto saved = store.saveEvent(e, Span::thisEvent);
        QVERIFY(saved.ok());
        if (excludeStart)
            QVERIFY(store.removeEvent(*saved, Span::thisEvent).ok()); // the example's EXDATE
        // Four-digit days borrow the start's year, so "0902" becomes "19970902 09:00"; lists that
        // cross into another year spell out all eight digits.
        const QString year = dtstart.left(4);
        QStringList wanted;
        for (const QString &day : expected.split(QLatin1Char(' ')))
            wanted << (day.size() == 4 ? year + day : day) + QStringLiteral(" 09:00");
        // Slightly more than twelve years, enough for the longest list, which runs nine years from
        // 1997 to 2006.
        const auto found = store.events(e.start, e.start + Seconds(12 * 366 * kSecondsPerDay));
        QStringList got;
        for (const auto &o : found)
            got << toDateTime(o.start).toTimeZone(QTimeZone("America/New_York")).toString(QStringLiteral("yyyyMMdd hh:mm"));
        if (complete)
            QCOMPARE(got, wanted);
        else
            QCOMPARE(got.mid(0, wanted.size()), wanted);
    }

    // Readings RFC 5545 defines and libical gets wrong: weeks of the year with the week start,
    // set positions in a week, days counted from a month's end in a daily rule, days of the
    // month in every month of a yearly rule, days of the year limited by months, and plain and
    // numbered weekdays together.
    void rfcReadings_data()
    {
        QTest::addColumn<QString>("rrule");
        QTest::addColumn<QString>("first"); // the first instance, yyyy-MM-dd
        QTest::addColumn<QString>("wanted"); // the first instances after it
        QTest::newRow("friday of week 52") << "FREQ=YEARLY;BYWEEKNO=52;BYDAY=FR"
                                           << "2021-12-31"
                                           << "2022-12-30 2023-12-29";
        // 2020 has 53 weeks and the last one runs into January, so its Sunday is 3 January 2021:
        // an instance can fall outside the year its week belongs to.
        QTest::newRow("sunday of the last week") << "FREQ=YEARLY;BYWEEKNO=-1;BYDAY=SU"
                                                 << "2017-12-31"
                                                 << "2018-12-30 2019-12-29 2021-01-03";
        // Week 1 is the first with at least four days in the year. 2018 therefore holds two
        // instances, 1 January for its own week 1 and 31 December for that of 2019.
        QTest::newRow("monday of week 1") << "FREQ=YEARLY;BYWEEKNO=1;BYDAY=MO"
                                          << "2014-12-29"
                                          << "2016-01-04 2017-01-02 2018-01-01 2018-12-31";
        QTest::newRow("week 20, every day") << "FREQ=YEARLY;BYWEEKNO=20"
                                            << "2024-05-13"
                                            << "2024-05-14 2024-05-15 2024-05-16 2024-05-17 2024-05-18 2024-05-19 2025-05-12";
        // Counting from Sunday, the week of 28 December 2025 has only three days in 2026, too few
        // for week 1, which starts on 4 January instead.
        QTest::newRow("week from sunday") << "FREQ=YEARLY;BYWEEKNO=1;BYDAY=SU;WKST=SU"
                                          << "2023-01-01"
                                          << "2023-12-31 2024-12-29 2026-01-04";
        QTest::newRow("each week's second") << "FREQ=WEEKLY;BYDAY=MO,WE,FR;BYSETPOS=2"
                                            << "2024-01-03"
                                            << "2024-01-10 2024-01-17";
        QTest::newRow("last day, daily") << "FREQ=DAILY;BYMONTHDAY=-1"
                                         << "2024-01-31"
                                         << "2024-02-29 2024-03-31 2024-04-30";
        QTest::newRow("1st of every month") << "FREQ=YEARLY;BYMONTHDAY=1"
                                            << "2024-01-01"
                                            << "2024-02-01 2024-03-01";
        QTest::newRow("friday 13th, yearly") << "FREQ=YEARLY;BYDAY=FR;BYMONTHDAY=13"
                                             << "2024-09-13"
                                             << "2024-12-13 2025-06-13";
        // Both parts must hold: day 100 is 9 April in 2024 and 10 April in 2025, so the month
        // limit keeps each.
        QTest::newRow("100th day in April") << "FREQ=YEARLY;BYYEARDAY=100;BYMONTH=4"
                                            << "2024-04-09"
                                            << "2025-04-10";
        // The plain MO means every Monday while 1TU means one Tuesday; 2 January is in and Tuesday
        // the 9th is not.
        QTest::newRow("mondays and the first tuesday") << "FREQ=MONTHLY;BYDAY=MO,1TU"
                                                       << "2024-01-01"
                                                       << "2024-01-02 2024-01-08 2024-01-15";
        // February has no 31st, so the rule itself matches nothing; the start alone is an
        // instance.
        QTest::newRow("never again") << "FREQ=MONTHLY;BYMONTHDAY=31;BYMONTH=2"
                                     << "2024-01-31"
                                     << "";
    }
    void rfcReadings()
    {
        QFETCH(QString, rrule);
        QFETCH(QString, first);
        QFETCH(QString, wanted);
        const auto rule = *recurrence::ruleFromRRule(rrule);
        const QDate day = QDate::fromString(first, Qt::ISODate);
        const double start = referenceSeconds(utc::instant(day.year(), day.month(), day.day(), 9, 0));
        const RecurrenceExpansion expansion({rule}, start, RecurrenceExpansion::ruleEnds({rule}, start, QTimeZone::utc()));
        const QStringList dates = wanted.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The loop stops once it has the first instance and all the wanted ones, or after 3000
        // days if the rule yields fewer. Because pages exclude their end, an instance on a
        // boundary is listed once. Rounding down drops the 09:00: 1.375 days is day 1, 2 January
        // 2001.
        QStringList got;
        // Paged by weeks, as a window query reads it.
        for (double from = start; got.size() <= dates.size() && from < start + 3000 * kSecondsPerDay; from += 7 * kSecondsPerDay)
            for (double w : expansion.instances(from, from + 7 * kSecondsPerDay))
                got << QDate(2001, 1, 1).addDays(static_cast<qint64>(std::floor(w / kSecondsPerDay))).toString(Qt::ISODate);
        QCOMPARE(got.value(0), first);
        QCOMPARE(got.mid(1, dates.size()), dates);
        // A counted rule ends on the instance the count reaches.
        RecurrenceRule counted = rule;
        // The count includes the first instance, hence the 1 added. "1st of every month" wants two
        // more dates, so a count of 3 must end on 1 March 2024.
        counted.recurrenceEnd = RecurrenceEnd{std::nullopt, static_cast<int>(dates.size()) + 1};
        const auto ends = RecurrenceExpansion::ruleEnds({counted}, start, QTimeZone::utc());
        QCOMPARE(QDate(2001, 1, 1).addDays(static_cast<qint64>(std::floor(*ends[0] / kSecondsPerDay))).toString(Qt::ISODate),
                 dates.isEmpty() ? first : dates.last());
    }

    // The month-by-month jump must find exactly what a walk from the first instance finds.
    void jumpAgreesWithWalk_data()
    {
        QTest::addColumn<QString>("rrule");
        QTest::newRow("daily") << "FREQ=DAILY";
        QTest::newRow("every 3 days") << "FREQ=DAILY;INTERVAL=3";
        QTest::newRow("weekdays every other week") << "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,FR";
        QTest::newRow("last friday") << "FREQ=MONTHLY;BYDAY=-1FR";
        QTest::newRow("31st") << "FREQ=MONTHLY;BYMONTHDAY=31";
        QTest::newRow("every 5 months") << "FREQ=MONTHLY;INTERVAL=5";
        QTest::newRow("29 February") << "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29";
        QTest::newRow("last weekday") << "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1";
        // Two a week use up 900 in about 450 weeks, in 1998, so the windows 17 years on and later
        // must come back empty.
        QTest::newRow("counted") << "FREQ=WEEKLY;BYDAY=TU,SA;COUNT=900";
        // The 400-day window 29 years on starts in January 2019 and crosses this end; the windows
        // at 34 years lie wholly past it.
        QTest::newRow("until") << "FREQ=DAILY;INTERVAL=2;UNTIL=20200301T000000Z";
    }
    void jumpAgreesWithWalk()
    {
        QFETCH(QString, rrule);
        const auto rule = *recurrence::ruleFromRRule(rrule);
        const QTimeZone zone("America/New_York");
        // Starts on a 31st, a day many months lack, which the monthly jump has to cope with.
        const double start = wallclock::fromInstant(newYork(QStringLiteral("19900131T083000")), zone);
        const auto ends = RecurrenceExpansion::ruleEnds({rule}, start, zone);
        const RecurrenceExpansion expansion({rule}, start, ends);
        // Must reach past every window checked below; the furthest ends 34 years and 400 days
        // after the start.
        const double to = start + 40 * 366 * kSecondsPerDay;
        // A separate expansion does the full walk, so the one being checked has seen no windows
        // but those the checks give it.
        const std::vector<double> all = RecurrenceExpansion({rule}, start, ends).instances(start, to);
        // Keeps the comparison from passing on next to nothing. The 29 February row is the
        // tightest: ten leap days from 1992 to 2028 and the start make 11.
        QVERIFY(all.size() > 10);
        const auto check = [&](double from, double span) {
            const double until = from + span * kSecondsPerDay;
            std::vector<double> walked;
            for (double w : all)
                if (w >= from && w < until)
                    walked.push_back(w);
            QCOMPARE(expansion.instances(from, until), walked);
        };
        // The extra 12345 seconds put the window's edge off the instances' time of day, so even
        // the window at year 0 begins after the first instance. The paging below starts at year
        // 20, behind the last window here, so the same expansion must also go back; its 42-day
        // pages step by 29.53 days and so overlap.
        for (int years : {0, 3, 17, 29, 34})
            for (double span : {40.0, 400.0})
                check(start + years * 365.25 * kSecondsPerDay + 12345, span);
        // Paging forward month by month goes on from where the last page stopped.
        for (int page = 0; page < 30; ++page)
            check(start + 20 * 365.25 * kSecondsPerDay + page * 29.53 * kSecondsPerDay, 42);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(RecurrenceTest)
#include "tst_recurrence.moc"
