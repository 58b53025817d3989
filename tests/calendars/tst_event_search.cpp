/*
 * Checks the pure functions behind event search against tables of input and expected output. A
 * search range is cut into year-long windows on local midnights, a query is matched against an
 * event's fields, an occurrence gets an identifier from its event and start, and found events are
 * reduced to ranked title suggestions. The identifier relies on the number format tested here as
 * well, and the suggestions use it to break ties, so a change to the number text reaches both. No
 * store is involved, and results are built by hand with a fixed length of one hour.
 */
#include "calendars/DoubleText.h"
#include "calendars/EventSearch.h"
#include "core/DayKeys.h"

#include <QTest>

using namespace brisvane;

// Lets a whole list of results be a data column of titleSuggestions_data().
Q_DECLARE_METATYPE(std::vector<brisvane::EventSearchResult>)

namespace {

// The text has no offset. setTimeZone() keeps the clock time and only changes the zone it is read
// in; toTimeZone() would convert the instant and shift the hour.
QDateTime local(const QString &text, const QTimeZone &zone)
{
    QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    dt.setTimeZone(zone);
    return dt;
}

// The ISO text includes the offset, so the expected strings pin the exact instant even where a
// clock time occurs twice.
QString localText(Instant t, const QTimeZone &zone) { return toDateTime(t).toTimeZone(zone).toString(Qt::ISODate); }

// Results share the identifier "E" unless a test passes another one, so they differ in title,
// calendar and start only.
EventSearchResult result(const QString &title, const QString &calendar, Instant start, const QString &id = QStringLiteral("E"))
{
    EventSearchResult r;
    r.eventID = id;
    r.title = title;
    r.start = start;
    r.end = start + Seconds(3600);
    r.calendarID = calendar;
    return r;
}

} // namespace

class TestEventSearch : public QObject
{
    Q_OBJECT

private slots:
    // The rules behind the rows: the first window starts at local midnight of the "from" day, each
    // window runs one calendar year, and the last is cut at the midnight after the "through" day,
    // which is thereby included.
    void windows_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("through");
        QTest::addColumn<QStringList>("expected"); // "start / end" in local time with offset

        // The day after 14 March 2026 is the 15th, exactly two year steps from the start, so no
        // short remainder window follows.
        QTest::newRow("two years, times of day ignored") << "Europe/Oslo"
                                                         << "2024-03-15T14:00:00"
                                                         << "2026-03-14T09:00:00"
                                                         << QStringList{"2024-03-15T00:00:00+01:00 / 2025-03-15T00:00:00+01:00",
                                                                        "2025-03-15T00:00:00+01:00 / 2026-03-15T00:00:00+01:00"};
        // "From" is later on the clock than "through", yet only the dates count, and the day is
        // searched once.
        QTest::newRow("same day") << "Europe/Oslo"
                                  << "2025-06-01T23:59:00"
                                  << "2025-06-01T00:01:00"
                                  << QStringList{"2025-06-01T00:00:00+02:00 / 2025-06-02T00:00:00+02:00"};
        // Just one minute apart, but "through" lies on the earlier date, so there is nothing to
        // search.
        QTest::newRow("through a day before from") << "Europe/Oslo"
                                                   << "2025-06-02T00:00:00"
                                                   << "2025-06-01T23:59:00" << QStringList{};
        // Four year steps end at the start of 15 June 2027. As that day is included, a fifth
        // window of a single day remains.
        QTest::newRow("default search: four years and one day")
            << "America/New_York"
            << "2023-06-15T12:00:00"
            << "2027-06-15T12:00:00"
            << QStringList{"2023-06-15T00:00:00-04:00 / 2024-06-15T00:00:00-04:00",
                           "2024-06-15T00:00:00-04:00 / 2025-06-15T00:00:00-04:00",
                           "2025-06-15T00:00:00-04:00 / 2026-06-15T00:00:00-04:00",
                           "2026-06-15T00:00:00-04:00 / 2027-06-15T00:00:00-04:00",
                           "2027-06-15T00:00:00-04:00 / 2027-06-16T00:00:00-04:00"};
        // 2025 has no 29 February, so the step lands on the 28th. The last window is longer than a
        // year by two days: 28 February plus one year would be 2027, so the range end of 2 March
        // 2026 cuts it short after two days.
        QTest::newRow("leap day steps to 28 February") << "Europe/Oslo"
                                                       << "2024-02-29T10:00:00"
                                                       << "2026-03-01T10:00:00"
                                                       << QStringList{"2024-02-29T00:00:00+01:00 / 2025-02-28T00:00:00+01:00",
                                                                      "2025-02-28T00:00:00+01:00 / 2026-02-28T00:00:00+01:00",
                                                                      "2026-02-28T00:00:00+01:00 / 2026-03-02T00:00:00+01:00"};
        // Midnight to midnight is 23 hours here. Adding 86400 seconds would end the window at
        // 01:00 on the 11th.
        QTest::newRow("23-hour day") << "America/New_York"
                                     << "2024-03-10T12:00:00"
                                     << "2024-03-10T12:00:00"
                                     << QStringList{"2024-03-10T00:00:00-05:00 / 2024-03-11T00:00:00-04:00"};
        // Midnight to midnight is 25 hours here. Adding 86400 seconds would stop at 23:00 on the
        // same day and miss its last hour.
        QTest::newRow("25-hour day") << "Europe/Oslo"
                                     << "2024-10-27T12:00:00"
                                     << "2024-10-27T12:00:00"
                                     << QStringList{"2024-10-27T00:00:00+02:00 / 2024-10-28T00:00:00+01:00"};
        // Start and end of the second window have different offsets, as each boundary is worked
        // out as a local midnight of its own date.
        QTest::newRow("year across a change of offset") << "Europe/Oslo"
                                                        << "2024-07-01T12:00:00"
                                                        << "2025-12-31T12:00:00"
                                                        << QStringList{"2024-07-01T00:00:00+02:00 / 2025-07-01T00:00:00+02:00",
                                                                       "2025-07-01T00:00:00+02:00 / 2026-01-01T00:00:00+01:00"};
        // Midnight skipped: the year step lands on the first wall time after the gap.
        QTest::newRow("year step into a midnight gap") << "America/Sao_Paulo"
                                                       << "2017-11-04T12:00:00"
                                                       << "2018-11-05T12:00:00"
                                                       << QStringList{"2017-11-04T00:00:00-02:00 / 2018-11-04T01:00:00-02:00",
                                                                      "2018-11-04T01:00:00-02:00 / 2018-11-06T00:00:00-02:00"};
        // Midnight repeated: the year step takes the first midnight, so no hour falls between windows.
        QTest::newRow("year step onto a repeated midnight")
            << "America/Havana"
            << "2021-11-06T12:00:00"
            << "2022-11-07T12:00:00"
            << QStringList{"2021-11-06T00:00:00-04:00 / 2022-11-06T00:00:00-04:00",
                           "2022-11-06T00:00:00-04:00 / 2022-11-08T00:00:00-05:00"};
        // 30 December 2011 did not exist there: the day after the 29th starts on the 31st.
        QTest::newRow("skipped day") << "Pacific/Apia"
                                     << "2011-12-29T12:00:00"
                                     << "2011-12-29T12:00:00"
                                     << QStringList{"2011-12-29T00:00:00-10:00 / 2011-12-31T00:00:00+14:00"};
    }

    void windows()
    {
        QFETCH(QString, zone);
        QFETCH(QString, from);
        QFETCH(QString, through);
        QFETCH(QStringList, expected);
        const QTimeZone tz(zone.toUtf8());
        // Fails here when the system has no data for the zone, before wrong windows can be blamed
        // on the code under test.
        QVERIFY(tz.isValid());
        const CivilCalendar calendar(tz);
        QStringList got;
        Instant previousEnd;
        for (const auto &w : EventSearch::windows(fromDateTime(local(from, tz)), fromDateTime(local(through, tz)), calendar)) {
            // The first window has no predecessor. From then on each must start where the one
            // before ended, or events in a gap would be lost and events in an overlap found twice.
            if (!got.isEmpty())
                QCOMPARE(w.start, previousEnd); // contiguous
            previousEnd = w.end;
            got << localText(w.start, tz) + " / " + localText(w.end, tz);
        }
        QCOMPARE(got, expected);
    }

    // A NaN start belongs to no day. The result has to be empty rather than a loop that never
    // reaches its end.
    void windowsOfImpossibleInstants()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(EventSearch::windows(instantFromUnixSeconds(nan), currentInstant(), CivilCalendar::utc()).empty());
    }

    // The query is trimmed and then looked for as one piece of text inside a single field,
    // ignoring case and diacritics. Words are not searched separately, and spaces count as they
    // stand.
    void matches_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("expected");

        // The second field is there because an empty text is contained in every string: without a
        // check of its own, a blank query would match everything.
        QTest::newRow("blank query") << " \n\t " << QStringList{" ", "anything"} << false;
        QTest::newRow("empty query") << "" << QStringList{""} << false;
        QTest::newRow("no fields") << "lunch" << QStringList{} << false;
        QTest::newRow("query trimmed") << "  lunch\n" << QStringList{"Team lunch"} << true;
        QTest::newRow("accent in query") << "café" << QStringList{"Cafe Luna"} << true;
        QTest::newRow("accent in field") << "CAFE" << QStringList{"Café"} << true;
        // Here the accent is a separate combining character, U+0301, while the query has the
        // composed letter. Both must fold to a plain "cafe".
        QTest::newRow("decomposed accent") << "café" << QStringList{QString::fromUtf8("Cafe\u0301 Luna")} << true;
        QTest::newRow("sharp s folds to ss") << "STRASSE" << QStringList{"Hauptstraße 4"} << true;
        QTest::newRow("ring is a diacritic") << "asa" << QStringList{"Åsa"} << true;
        // Unicode has no decomposition of ø into o and a mark, as it has for å, so removing
        // diacritics leaves it alone. The dotless ı further down behaves the same way.
        QTest::newRow("o with stroke is its own letter") << "bjorn" << QStringList{"Bjørn"} << false;
        QTest::newRow("case of ø and æ") << "ÆRØ" << QStringList{"Tur til ærø"} << true;
        QTest::newRow("dotted capital I") << "istanbul" << QStringList{"İSTANBUL"} << true;
        QTest::newRow("dotless i is its own letter") << "istanbul" << QStringList{"ıstanbul"} << false;
        // Two spaces in the field do not match one in the query, since whitespace inside a text is
        // not collapsed.
        QTest::newRow("two spaces") << "team lunch" << QStringList{"Team  Lunch"} << false;
        QTest::newRow("words apart") << "team lunch" << QStringList{"Lunch with my team"} << false;
        // An empty field in between neither matches nor stops the search.
        QTest::newRow("later field") << "ann" << QStringList{"Review", "", "mailto:ann@example.org"} << true;
        QTest::newRow("fields not trimmed") << "a b" << QStringList{"a  b "} << false;
        QTest::newRow("inside a word") << "unch" << QStringList{"Brunch"} << true;
    }

    void matches()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, fields);
        QFETCH(bool, expected);
        QCOMPARE(EventSearch::matches(query, fields), expected);
    }

    // The format uses the fewest digits that read back as the same number, and a whole number
    // keeps ".0". Changing it would change the occurrence identifiers built from it.
    void doubleText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 760000000.0 << "760000000.0";
        QTest::newRow("half") << 760000000.5 << "760000000.5";
        QTest::newRow("zero") << 0.0 << "0.0";
        // Zero keeps its sign, so 0.0 and -0.0 give different texts although they compare equal.
        QTest::newRow("negative zero") << -0.0 << "-0.0";
        QTest::newRow("minus one") << -1.0 << "-1.0";
        QTest::newRow("shortest digits") << 0.1 << "0.1";
        QTest::newRow("trailing zeros of a whole number") << 1000.0 << "1000.0";
        QTest::newRow("fraction") << 1234567.125 << "1234567.125";
        QTest::newRow("0.0001 is still decimal") << 0.0001 << "0.0001";
        // The switch to an exponent lies between 0.0001 and 0.00001, and the exponent has at least
        // two digits.
        QTest::newRow("ten microseconds") << 1e-05 << "1e-05";
        QTest::newRow("small with digits") << -2.5e-07 << "-2.5e-07";
        QTest::newRow("three-digit exponent") << 1e-100 << "1e-100";
        // Large whole numbers are written out in full, where common shortest formats would already
        // turn to an exponent.
        QTest::newRow("large stays decimal") << 1e16 << "10000000000000000.0";
    }

    void doubleText()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(doubleDescription(value), expected);
    }

    // An identifier is the event's own, a bar, and the start as seconds from the reference date in
    // the format above. Starts before that date are negative.
    void occurrenceID_data()
    {
        QTest::addColumn<QString>("eventID");
        QTest::addColumn<double>("referenceSeconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2024-01-01") << "E1" << 725760000.0 << "E1|725760000.0";
        QTest::newRow("half a second later") << "E1" << 725760000.5 << "E1|725760000.5";
        QTest::newRow("2026-03-20 09:30") << "E1" << 795691800.0 << "E1|795691800.0";
        QTest::newRow("before the reference date") << "E1" << -31622400.0 << "E1|-31622400.0";
        QTest::newRow("reference date") << "E1" << 0.0 << "E1|0.0";
        // Instants count from the reference date, so ids of times near it keep their digits.
        QTest::newRow("ten microseconds after the reference date") << "E1" << 1e-05 << "E1|1e-05";
        QTest::newRow("a tenth of a second") << "E1" << 725760000.1 << "E1|725760000.1";
        // The value is two to the power of -20, which a double holds exactly, so its many digits
        // are real and must not be shortened.
        QTest::newRow("just after the reference date") << "E1" << 9.5367431640625e-07 << "E1|9.5367431640625e-07";
        QTest::newRow("just before the reference date") << "E1" << -9.5367431640625e-07 << "E1|-9.5367431640625e-07";
        // The bar is not escaped. The number never contains one, so the last bar is the separator.
        QTest::newRow("bar kept in the identifier") << "a|b" << 12.0 << "a|b|12.0";
    }

    void occurrenceID()
    {
        QFETCH(QString, eventID);
        QFETCH(double, referenceSeconds);
        QFETCH(QString, expected);
        const Instant start = instantFromReferenceSeconds(referenceSeconds);
        QCOMPARE(EventSearch::occurrenceID(eventID, start), expected);
        // id() of a result must give the same text as the free-standing function, or the same
        // occurrence would be known under two names.
        EventSearchResult r = result("x", "c", start, eventID);
        QCOMPARE(r.id(), expected);
    }

    // Ties the reference date to the calendar: 725760000 seconds are 8400 days, which count back
    // from 1 January 2024 to 1 January 2001. The year 2000 was a leap year, hence 366 days or
    // -31622400.
    void occurrenceIDOfCivilInstants()
    {
        QCOMPARE(EventSearch::occurrenceID("E1", utc::instant(2024, 1, 1)), QString("E1|725760000.0"));
        QCOMPARE(EventSearch::occurrenceID("E1", utc::instant(2026, 3, 20, 9, 30)), QString("E1|795691800.0"));
        QCOMPARE(EventSearch::occurrenceID("E1", utc::instant(2000, 1, 1)), QString("E1|-31622400.0"));
    }

    void titleSuggestions_data()
    {
        QTest::addColumn<std::vector<EventSearchResult>>("results");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("expected"); // "title @calendar"

        const Instant t0 = utc::instant(2024, 1, 1);
        // Counts days from t0, so a larger number means a newer event.
        const auto day = [&](int n) { return t0 + Seconds(n * kSecondsPerDay); };
        const std::vector<EventSearchResult> lunches{result("Team lunch", "A", day(1)), result("Lunch with Ana", "A", day(2)),
                                                     result("Lunch", "A", day(3)), result("Brunch", "A", day(4))};
        QTest::newRow("ranks") << lunches << "lunch"
                               << "en_US" << QStringList{"Lunch @A", "Lunch with Ana @A", "Team lunch @A"};
        // "unch" starts no word in these titles, so all four have the same rank and only the date
        // orders them.
        QTest::newRow("all inside words: newest first")
            << lunches << "unch"
            << "en_US" << QStringList{"Brunch @A", "Lunch @A", "Lunch with Ana @A", "Team lunch @A"};
        QTest::newRow("blank query") << lunches << " \n"
                                     << "en_US" << QStringList{};
        // The exact title wins although "Lunch break" is eight days newer, so rank goes before
        // date. The title is trimmed for the comparison but returned with its spaces.
        QTest::newRow("title trimmed for its rank")
            << std::vector{result("Lunch break", "A", day(9)), result(" Lunch ", "A", day(1))} << "  LUNCH"
            << "en_US" << QStringList{" Lunch  @A", "Lunch break @A"};
        // Two "Dentist" events in calendar A become one suggestion, while B keeps its own. The one
        // from A comes first because its day 5 is newer than day 2.
        QTest::newRow("one per title and calendar")
            << std::vector{result("Dentist", "A", day(1)), result("Dentist", "A", day(5)), result("dentist ", "B", day(2))}
            << "dentist"
            << "en_US" << QStringList{"Dentist @A", "dentist  @B"};
        // The two spellings fold to one title, and the newest event decides which spelling is
        // shown.
        QTest::newRow("same title folded across case and accents")
            << std::vector{result("Café", "A", day(1)), result("cafe", "A", day(2))} << "caf"
            << "en_US" << QStringList{"cafe @A"};
        // Rank and start are equal, so the identifier decides: B (66) comes before a (97) by
        // character code, where a locale-aware order would put "a1" first.
        QTest::newRow("ties by id in character-code order")
            << std::vector{result("Standup", "A", t0, "a1"), result("Standup", "B", t0, "B7")} << "standup"
            << "en_US" << QStringList{"Standup @B", "Standup @A"};
        // Both titles that begin with the query come first, newest of them leading. "Our team
        // lunch" is newer than either but has the query further in, so it comes last.
        QTest::newRow("a query with a space is no word prefix")
            << std::vector{result("Our team lunch", "A", day(5)), result("Team lunch", "A", day(1)),
                           result("team lunch", "B", day(3))}
            << "team lu"
            << "en_US" << QStringList{"team lunch @B", "Team lunch @A", "Our team lunch @A"};
        // The tab ends a word just as a space does, so "planning" counts as starting with the
        // query and goes ahead of the newer "Replanning".
        QTest::newRow("word prefix after other whitespace")
            << std::vector{result("Day\tplanning", "A", day(1)), result("Replanning", "A", day(2))} << "plan"
            << "en_US" << QStringList{"Day\tplanning @A", "Replanning @A"};
        // Turkish folds capital I to dotless ı, so the two titles are one.
        QTest::newRow("Turkish case rules") << std::vector{result("Irmak", "A", day(1)), result("ırmak", "A", day(2))} << "rmak"
                                            << "tr_TR" << QStringList{"ırmak @A"};
        QTest::newRow("English case rules") << std::vector{result("Irmak", "A", day(1)), result("ırmak", "A", day(2))} << "rmak"
                                            << "en_US" << QStringList{"ırmak @A", "Irmak @A"};
    }

    void titleSuggestions()
    {
        QFETCH(std::vector<EventSearchResult>, results);
        QFETCH(QString, query);
        QFETCH(QString, locale);
        QFETCH(QStringList, expected);
        QStringList got;
        // The title is joined as returned, so a title with a trailing space shows two spaces
        // before the "@" in the expected text.
        for (const auto &r : EventSearch::titleSuggestions(results, query, QLocale(locale)))
            got << r.title + " @" + r.calendarID;
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestEventSearch)
#include "tst_event_search.moc"
